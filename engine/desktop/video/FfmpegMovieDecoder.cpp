// Demux, decode and convert to RGBA with libavformat, libavcodec and libswscale; loop by seeking back.
#include "engine/desktop/video/FfmpegMovieDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <cstring>
#include <memory>

namespace eng {
namespace {
// Decodes a movie on a worker thread into RGBA pictures stamped with their time, for a caller that
// asks for the one due now. Start launches Run, which reads packets, decodes and converts them and
// passes each picture to Push; Push waits while the queue is full, and FrameAt makes room by
// taking out what is due. The queue, the spare buffers and the failure text are shared under the
// mutex, while the libav objects stay on the worker and are freed by the closers whenever Run
// returns.
struct FormatCloser {
    void operator()(AVFormatContext* c) const { avformat_close_input(&c); }
};
struct CodecCloser {
    // The libav free functions want the pointer's address to null it; here that is the closer's
    // own copy.
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct FrameCloser {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketCloser {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct ScaleCloser {
    void operator()(SwsContext* s) const { sws_freeContext(s); }
};

std::string AvError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}
}  // namespace

FfmpegMovieDecoder::~FfmpegMovieDecoder() {
    stopping = true;
    room.notify_all();
    // Run uses the queue, the mutex and the flag through `this`, so the thread must end before the
    // members do.
    if (worker.joinable()) worker.join();
}

void FfmpegMovieDecoder::Start(const std::string& path, bool looping) {
    // A thread stays joinable after Run returns, so a second Start does nothing even when the
    // movie has ended or failed.
    if (worker.joinable()) return;
    // The path is captured by copy because the worker may outlive the caller's string.
    worker = std::thread([this, path, looping] { Run(path, looping); });
}

std::string FfmpegMovieDecoder::Failure() const {
    std::lock_guard lock(mutex);
    return failure;
}

void FfmpegMovieDecoder::Fail(const std::string& why) {
    std::lock_guard lock(mutex);
    failure = why;
}

bool FfmpegMovieDecoder::FrameAt(double seconds, VideoImage& out) {
    std::lock_guard lock(mutex);
    bool replaced = false;
    // Skips to the latest due picture: with 0.00, 0.04 and 0.08 queued, asking for 0.05 yields
    // 0.04 and leaves 0.08. The buffers passed over go to `spare` for the worker to reuse. If
    // nothing is due, `out` keeps its picture.
    while (!queue.empty() && queue.front().at <= seconds) {
        spare.push_back(std::move(out));
        out = std::move(queue.front().image);
        queue.pop_front();
        replaced = true;
    }
    if (replaced) room.notify_all();
    return replaced;
}

bool FfmpegMovieDecoder::Push(Picture&& picture) {
    std::unique_lock lock(mutex);
    // Bounds the memory held in decoded pictures; a false result tells the worker to quit, and the
    // picture is dropped.
    room.wait(lock, [this] { return stopping || queue.size() < QUEUE_LENGTH; });
    if (stopping) return false;
    queue.push_back(std::move(picture));
    return true;
}

void FfmpegMovieDecoder::Run(std::string path, bool looping) {
    AVFormatContext* rawFormat = nullptr;
    if (int e = avformat_open_input(&rawFormat, path.c_str(), nullptr, nullptr); e < 0)
        return Fail("cannot open the file (" + AvError(e) + ")");
    // Ownership starts only here, since a failed open frees the context itself.
    std::unique_ptr<AVFormatContext, FormatCloser> format(rawFormat);
    if (int e = avformat_find_stream_info(format.get(), nullptr); e < 0)
        return Fail("no stream information (" + AvError(e) + ")");
    const AVCodec* codec = nullptr;
    const int stream = av_find_best_stream(format.get(), AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (stream < 0 || !codec) return Fail("no video stream it can decode");
    AVStream* video = format->streams[stream];
    std::unique_ptr<AVCodecContext, CodecCloser> decoder(avcodec_alloc_context3(codec));
    if (!decoder || avcodec_parameters_to_context(decoder.get(), video->codecpar) < 0)
        return Fail("cannot set up the decoder");
    if (int e = avcodec_open2(decoder.get(), codec, nullptr); e < 0)
        return Fail("cannot open the decoder (" + AvError(e) + ")");
    const int width = decoder->width, height = decoder->height;
    if (width <= 0 || height <= 0) return Fail("the video has no picture size");

    std::unique_ptr<AVFrame, FrameCloser> frame(av_frame_alloc());
    std::unique_ptr<AVPacket, PacketCloser> packet(av_packet_alloc());
    std::unique_ptr<SwsContext, ScaleCloser> scale;
    const double timeBase = av_q2d(video->time_base);
    const AVRational rate = av_guess_frame_rate(format.get(), video, nullptr);
    // The rate is inverted to a duration: 25 frames a second gives 0.04. Without a rate, 30 a
    // second is assumed.
    const double frameLength = rate.num > 0 ? av_q2d(av_inv_q(rate)) : 1.0 / 30.0;
    double passStart = 0, lastAt = -1;
    long decodedThisPass = 0;

    // Converts the decoded frame and queues it; false once asked to stop.
    auto deliver = [&]() -> bool {
        if (frame->width != width || frame->height != height) return true;  // a size change is skipped
        // The call either returns the context it was given or frees it and makes another, so the
        // pointer has to be released first and the result taken back.
        scale.reset(sws_getCachedContext(scale.release(), width, height,
                                         static_cast<AVPixelFormat>(frame->format), width, height,
                                         AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr));
        if (!scale) return Fail("cannot convert its pictures"), false;
        Picture picture;
        {
            // The lock covers only taking a buffer; the conversion runs outside it and does not
            // hold up FrameAt.
            std::lock_guard lock(mutex);
            if (!spare.empty()) {
                picture.image = std::move(spare.front());
                spare.pop_front();
            }
        }
        picture.image.width = width;
        picture.image.height = height;
        picture.image.rgba.resize(static_cast<std::size_t>(width) * height * 4);
        std::uint8_t* planes[4] = {picture.image.rgba.data(), nullptr, nullptr, nullptr};
        int strides[4] = {width * 4, 0, 0, 0};
        sws_scale(scale.get(), frame->data, frame->linesize, 0, height, planes, strides);
        const std::int64_t pts = frame->best_effort_timestamp;
        double at = pts == AV_NOPTS_VALUE ? lastAt - passStart + frameLength : pts * timeBase;
        if (video->start_time != AV_NOPTS_VALUE) at -= video->start_time * timeBase;
        // Times count from the stream's start and go on across passes. With a time base of 1/1000,
        // a start of 2000 and a timestamp of 2040, the picture lies 0.04 s into its pass.
        picture.at = passStart + at;
        lastAt = picture.at;
        ++decodedThisPass;
        return Push(std::move(picture));
    };
    auto drain = [&]() -> bool {
        // One packet may yield no picture or several, so this reads until the decoder has none
        // ready.
        while (avcodec_receive_frame(decoder.get(), frame.get()) == 0) {
            const bool more = deliver();
            av_frame_unref(frame.get());
            if (!more) return false;
        }
        return true;
    };

    while (!stopping) {
        const int read = av_read_frame(format.get(), packet.get());
        if (read >= 0) {
            if (packet->stream_index == stream) avcodec_send_packet(decoder.get(), packet.get());
            av_packet_unref(packet.get());
            // Emptied after each packet, because a decoder with unread output may refuse the next
            // one.
            if (!drain()) return;
            continue;
        }
        // End of the file: the decoder gives up what it still holds, then the next pass starts.
        avcodec_send_packet(decoder.get(), nullptr);
        if (!drain()) return;
        // Without this, a looping file that yields no pictures would be read over and over without
        // end.
        if (decodedThisPass == 0) return Fail("no picture could be decoded");
        if (!looping) return;
        // The next pass starts one frame after the last picture: 1.96 + 0.04 = 2.00.
        passStart = lastAt + frameLength;
        decodedThisPass = 0;
        if (int e = av_seek_frame(format.get(), stream,
                                  video->start_time == AV_NOPTS_VALUE ? 0 : video->start_time,
                                  AVSEEK_FLAG_BACKWARD);
            e < 0)
            return Fail("cannot seek back to loop (" + AvError(e) + ")");
        // A decoder that was sent the end marker accepts no packets until it is flushed.
        avcodec_flush_buffers(decoder.get());
    }
}

}  // namespace eng

// Demux with libwebm, decode with libvpx, convert to RGBA here; loop by decoding the file's frames again.
// The promotion movies are a few tens of kilobytes, so the whole file's compressed frames stay in memory.
#include "engine/desktop/video/WebmMovieDecoder.h"

#include <vpx/vp8dx.h>
#include <vpx/vpx_decoder.h>
#include <webm/buffer_reader.h>
#include <webm/callback.h>
#include <webm/webm_parser.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>  // defines __GLIBC__ where the library is glibc
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace eng {
namespace {
// Loads a WebM file's compressed video frames into memory and decodes them on a worker thread into
// timed RGBA pictures. The demuxer's callbacks fill the frame list during a single parse; Run then
// decodes that list once, or again and again when looping, converts each picture and queues it
// through Push. FrameAt, called from outside, takes the due pictures and returns used buffers to
// the worker. The queue, the spare buffers and the failure text are shared under the mutex; the
// rest of the decoding state lives on the worker's stack.
struct Frame {
    std::int64_t time = 0;  // in the segment's timecode units
    std::vector<std::uint8_t> bytes;
};

// Collects the compressed frames of the file's first video track, in file order.
class Demuxer : public webm::Callback {
public:
    std::uint64_t timecodeScale = 1000000;  // nanoseconds per timecode unit
    // 0 means no video track has been chosen yet.
    std::uint64_t track = 0;
    std::string codec;
    std::uint64_t defaultDuration = 0;  // nanoseconds, 0 when the file gives none
    std::vector<Frame> frames;

    webm::Status OnInfo(const webm::ElementMetadata&, const webm::Info& info) override {
        // A scale of 0 would put all frames at the same time, so the default stays in that case.
        if (info.timecode_scale.value() > 0) timecodeScale = info.timecode_scale.value();
        return Ok();
    }
    webm::Status OnTrackEntry(const webm::ElementMetadata&, const webm::TrackEntry& entry) override {
        // Once `track` is set, later video tracks are ignored, and the codec and duration stay
        // those of the first.
        if (track == 0 && entry.track_type.value() == webm::TrackType::kVideo) {
            track = entry.track_number.value();
            codec = entry.codec_id.value();
            defaultDuration = entry.default_duration.value();
        }
        return Ok();
    }
    webm::Status OnClusterBegin(const webm::ElementMetadata&, const webm::Cluster& cluster,
                                webm::Action* action) override {
        // Block times are relative to their cluster, so this has to be stored before its blocks
        // arrive.
        clusterTime = static_cast<std::int64_t>(cluster.timecode.value());
        *action = webm::Action::kRead;
        return Ok();
    }
    webm::Status OnSimpleBlockBegin(const webm::ElementMetadata&, const webm::SimpleBlock& block,
                                    webm::Action* action) override {
        return BlockBegins(block, action);
    }
    webm::Status OnBlockBegin(const webm::ElementMetadata&, const webm::Block& block,
                              webm::Action* action) override {
        return BlockBegins(block, action);
    }
    webm::Status OnFrame(const webm::FrameMetadata& metadata, webm::Reader* reader,
                         std::uint64_t* remaining) override {
        if (!inTrack) return webm::Callback::OnFrame(metadata, reader, remaining);
        Frame& frame = frames.emplace_back();
        frame.time = blockTime;
        frame.bytes.resize(static_cast<std::size_t>(*remaining));
        // A read may deliver less than was asked for. The write position follows from what
        // remains: of 1000 bytes with 400 still to come, the next go to offset 600.
        while (*remaining > 0) {
            std::uint64_t got = 0;
            const webm::Status status =
                reader->Read(static_cast<std::size_t>(*remaining),
                             frame.bytes.data() + (frame.bytes.size() - *remaining), &got);
            *remaining -= got;
            // `remaining` is lowered before this exit, so the parser's count includes a partial
            // read.
            if (!status.ok()) return status;
        }
        return Ok();
    }

private:
    static webm::Status Ok() { return webm::Status(webm::Status::kOkCompleted); }
    // Shared by both kinds of block. It settles whether OnFrame keeps the data and at which time,
    // so it has to run before the block's frames.
    webm::Status BlockBegins(const webm::Block& block, webm::Action* action) {
        inTrack = track != 0 && block.track_number == track;
        // A cluster at 5000 and a block at 40 give 5040.
        blockTime = clusterTime + block.timecode;
        *action = inTrack ? webm::Action::kRead : webm::Action::kSkip;
        return Ok();
    }

    std::int64_t clusterTime = 0;
    std::int64_t blockTime = 0;
    bool inTrack = false;
};

// The colour conversion can land outside 0 to 255, where a bare cast would wrap a bright value
// round to a dark one.
std::uint8_t Clamp(int v) { return static_cast<std::uint8_t>(std::clamp(v, 0, 255)); }

// Studio-range BT.601, the encoder's default for these pictures; chroma taken from the nearest sample.
void ToRgba(const vpx_image_t& image, std::uint8_t* out) {
    const int width = static_cast<int>(image.d_w), height = static_cast<int>(image.d_h);
    for (int y = 0; y < height; ++y) {
        // Rows are `stride` bytes apart, which may exceed the width because the decoder pads them.
        const std::uint8_t* luma = image.planes[VPX_PLANE_Y] + y * image.stride[VPX_PLANE_Y];
        // Chroma has half the resolution in both directions, so rows 6 and 7 share chroma row 3.
        // Run lets only I420 images through to here.
        const std::uint8_t* u = image.planes[VPX_PLANE_U] + (y >> 1) * image.stride[VPX_PLANE_U];
        const std::uint8_t* v = image.planes[VPX_PLANE_V] + (y >> 1) * image.stride[VPX_PLANE_V];
        for (int x = 0; x < width; ++x, out += 4) {
            // Fixed point with 8 fractional bits, where adding 128 rounds. Without colour, luma 16
            // gives 128 >> 8 = 0, and luma 235 gives (298 * 219 + 128) >> 8 = 255.
            const int c = 298 * (luma[x] - 16), d = u[x >> 1] - 128, e = v[x >> 1] - 128;
            out[0] = Clamp((c + 409 * e + 128) >> 8);
            out[1] = Clamp((c - 100 * d - 208 * e + 128) >> 8);
            out[2] = Clamp((c + 516 * d + 128) >> 8);
            out[3] = 255;
        }
    }
}

struct DecoderCloser {
    void operator()(vpx_codec_ctx_t* c) const {
        // vpx_codec_destroy frees what the codec allocated inside the context; the struct itself
        // came from `new` in OpenDecoder.
        vpx_codec_destroy(c);
        delete c;
    }
};
using Decoder = std::unique_ptr<vpx_codec_ctx_t, DecoderCloser>;

Decoder OpenDecoder(vpx_codec_iface_t* iface) {
    auto* ctx = new vpx_codec_ctx_t{};
    vpx_codec_dec_cfg_t config{};
    config.threads = 1;
    // The context goes into a Decoder only after a successful init, so the closer does not destroy
    // one that was never set up. Null means failure.
    if (vpx_codec_dec_init(ctx, iface, &config, 0) != VPX_CODEC_OK) {
        delete ctx;
        return nullptr;
    }
    return Decoder(ctx);
}
}  // namespace

WebmMovieDecoder::~WebmMovieDecoder() {
    stopping = true;
    room.notify_all();
    // A decoder that was never started has no thread to join and no heap to hand back.
    if (!worker.joinable()) return;
    // Run's locals are gone only after the join, so the trim has to follow it.
    worker.join();
#if defined(__GLIBC__)
    // The worker's file, frames and codec buffers were freed into the heap arena glibc gave its thread,
    // which keeps its free pages for a thread that will not come back (a window keeps up to 64 MB free
    // in each arena, see app/DrawingHeap.h): hand them back. Movies stop when a screen is left, not in
    // the middle of play.
    malloc_trim(0);
#endif
}

void WebmMovieDecoder::Start(const std::string& path, bool looping) {
    // The thread is joined only in the destructor, so an object plays one movie; further calls do
    // nothing.
    if (worker.joinable()) return;
    // The lambda holds its own copy of the path, as the caller's string may be gone before the
    // thread reads it.
    worker = std::thread([this, path, looping] { Run(path, looping); });
}

std::string WebmMovieDecoder::Failure() const {
    std::lock_guard lock(mutex);
    return failure;
}

void WebmMovieDecoder::Fail(const std::string& why) {
    std::lock_guard lock(mutex);
    failure = why;
}

bool WebmMovieDecoder::FrameAt(double seconds, VideoImage& out) {
    std::lock_guard lock(mutex);
    bool replaced = false;
    // Pictures that are already late are passed over and the newest due one wins: with 1.00, 1.03
    // and 1.07 queued, 1.05 yields 1.03. Each swap moves buffers instead of copying pixels.
    while (!queue.empty() && queue.front().at <= seconds) {
        spare.push_back(std::move(out));
        out = std::move(queue.front().image);
        queue.pop_front();
        replaced = true;
    }
    if (replaced) room.notify_all();
    return replaced;
}

bool WebmMovieDecoder::Push(Picture&& picture) {
    std::unique_lock lock(mutex);
    // Holds the worker back once QUEUE_LENGTH pictures wait, so decoding runs only a little ahead
    // of playback.
    room.wait(lock, [this] { return stopping || queue.size() < QUEUE_LENGTH; });
    if (stopping) return false;
    queue.push_back(std::move(picture));
    return true;
}

void WebmMovieDecoder::Run(std::string path, bool looping) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Fail("cannot open the file");
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    webm::BufferReader reader(std::move(bytes));
    Demuxer demuxer;
    webm::WebmParser parser;
    // Anything short of a complete parse is a failure, even if some frames were already collected.
    if (const webm::Status status = parser.Feed(&demuxer, &reader); !status.completed_ok())
        return Fail("not a WebM file it can read (parser status " + std::to_string(status.code) + ")");
    vpx_codec_iface_t* iface = demuxer.codec == "V_VP8"   ? vpx_codec_vp8_dx()
                               : demuxer.codec == "V_VP9" ? vpx_codec_vp9_dx()
                                                          : nullptr;
    // A file without a video track leaves the codec name empty and ends here too. The check for
    // frames also guards front() below.
    if (!iface || demuxer.frames.empty()) return Fail("no video stream it can decode");

    // The usual scale of 1000000 ns makes one unit 0.001 s.
    const double secondsPerUnit = static_cast<double>(demuxer.timecodeScale) * 1e-9;
    const std::vector<Frame>& frames = demuxer.frames;
    const std::int64_t start = frames.front().time;
    double frameLength = 1.0 / 30.0;
    // The file's own duration comes first, then the average gap: four frames at 0, 40, 80 and 120
    // ms give 120 / 3 = 40 ms. A single frame keeps 1/30 s.
    if (demuxer.defaultDuration > 0)
        frameLength = static_cast<double>(demuxer.defaultDuration) * 1e-9;
    else if (frames.size() > 1)
        frameLength = static_cast<double>(frames.back().time - start) * secondsPerUnit /
                      static_cast<double>(frames.size() - 1);
    int width = 0, height = 0;
    double passStart = 0, lastAt = -1;

    while (!stopping) {
        // A fresh decoder per pass: the first frame is a key frame, and nothing of the last pass lingers.
        Decoder decoder = OpenDecoder(iface);
        if (!decoder) return Fail("cannot open the decoder");
        long decodedThisPass = 0;
        for (const Frame& frame : frames) {
            if (vpx_codec_decode(decoder.get(), frame.bytes.data(), static_cast<unsigned>(frame.bytes.size()),
                                 nullptr, 0) != VPX_CODEC_OK)
                continue;  // a damaged frame is skipped; the next key frame recovers
            vpx_codec_iter_t iter = nullptr;
            while (const vpx_image_t* image = vpx_codec_get_frame(decoder.get(), &iter)) {
                // ToRgba reads 8-bit planes with halved chroma; other layouts would make it read
                // the wrong samples.
                if (image->fmt != VPX_IMG_FMT_I420) return Fail("cannot convert its pictures");
                // The first picture decides the size for the whole movie, later passes included.
                if (width == 0) width = static_cast<int>(image->d_w), height = static_cast<int>(image->d_h);
                if (static_cast<int>(image->d_w) != width || static_cast<int>(image->d_h) != height)
                    continue;  // a size change is skipped
                Picture picture;
                {
                    // Locked only while a buffer is taken, so that FrameAt does not wait for the
                    // conversion.
                    std::lock_guard lock(mutex);
                    if (!spare.empty()) {
                        picture.image = std::move(spare.front());
                        spare.pop_front();
                    }
                }
                picture.image.width = width;
                picture.image.height = height;
                picture.image.rgba.resize(static_cast<std::size_t>(width) * height * 4);
                // The image belongs to the decoder and lasts only until the next decode, so its
                // pixels are converted into our own buffer now.
                ToRgba(*image, picture.image.rgba.data());
                // Counted from the first frame: in a pass starting at 2.0, a frame at 1040 with a
                // start of 1000 and 0.001 s per unit is due at 2.04.
                picture.at = passStart + static_cast<double>(frame.time - start) * secondsPerUnit;
                lastAt = picture.at;
                ++decodedThisPass;
                if (!Push(std::move(picture))) return;
            }
        }
        // Keeps a looping movie without usable frames from spinning here forever.
        if (decodedThisPass == 0) return Fail("no picture could be decoded");
        if (!looping) return;
        // Times keep rising across passes, 1.96 + 0.04 = 2.00. If they began again at 0, FrameAt
        // would find the whole new pass overdue and rush through it.
        passStart = lastAt + frameLength;
    }
}

}  // namespace eng

// Movie decoding (VP8 or VP9 in WebM, through libwebm and libvpx) on a worker thread that keeps a few
// pictures ahead of play.
#pragma once
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include "engine/core/video/MovieDecoder.h"

namespace eng {

class WebmMovieDecoder : public MovieDecoder {
public:
    // Pictures decoded ahead of play; the worker waits while this many are queued.
    static constexpr std::size_t QUEUE_LENGTH = 4;

    ~WebmMovieDecoder() override;
    void Start(const std::string& path, bool looping) override;
    bool FrameAt(double seconds, VideoImage& out) override;
    std::string Failure() const override;

private:
    struct Picture {
        double at = 0;  // seconds of play, counting earlier passes
        VideoImage image;
    };
    void Run(std::string path, bool looping);
    // Queues a picture, waiting for room; false once asked to stop.
    bool Push(Picture&& picture);
    void Fail(const std::string& why);

    std::thread worker;
    mutable std::mutex mutex;
    std::condition_variable room;
    std::deque<Picture> queue;
    // Spent pictures go back to the worker, so steady play reuses their buffers.
    std::deque<VideoImage> spare;
    std::string failure;
    std::atomic<bool> stopping{false};
};

}  // namespace eng

// The seam between the video player and a backend that decodes movie files; headless there is none.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/video/VideoImage.h"

namespace eng {

// Decodes on a thread of its own; the calls below come from the main thread and never wait for a decode.
class MovieDecoder {
public:
    virtual ~MovieDecoder() = default;
    // Starts opening and decoding `path` from its first frame; looping plays it again from the start.
    virtual void Start(const std::string& path, bool looping) = 0;
    // Replaces `out` with the last picture due at `seconds` of play (past the end while looping: the
    // matching picture of a later pass) when that is a newer one than last handed out; false otherwise
    // (also while the worker has not caught up).
    virtual bool FrameAt(double seconds, VideoImage& out) = 0;
    // Non-empty once the file turned out unreadable; the reason, for one log line.
    virtual std::string Failure() const = 0;

    using Factory = std::function<std::unique_ptr<MovieDecoder>()>;
    // The window backend installs one; without it players keep time but show no picture.
    static void SetFactory(Factory factory);
    static std::unique_ptr<MovieDecoder> Create();
};

}  // namespace eng

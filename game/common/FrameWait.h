// A wait of game seconds counted the way the engine's timers count: from the frame after it starts. For
// per-frame steps that wait without a timer subscription of their own.
#pragma once
#include <cstdint>

#include "engine/core/base/Time.h"

namespace CommonLibrary {

struct FrameWait {
    std::int64_t startFrame = 0;
    double elapsed = 0.0;

    void Start() {
        startFrame = eng::Time::frameCount();
        elapsed = 0.0;
    }
    // Called once a frame: adds the frame's time from the frame after Start on; true once `seconds` have
    // passed (within a microsecond, as frame times add up inexactly).
    bool Advance(double seconds) {
        if (eng::Time::frameCount() <= startFrame) return false;
        elapsed += eng::Time::deltaTime();
        return elapsed + 1e-6 >= seconds;
    }
};

}  // namespace CommonLibrary

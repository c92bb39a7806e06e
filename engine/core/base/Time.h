// Game clock: scaled and real frame time in seconds, the 0.02 s physics step and the frame count.
#pragma once
#include <cstdint>

namespace eng {

class Time {
public:
    // Seconds of scaled game time this frame (or this physics step, inside a step). Inline, as the frame
    // count below: movement code reads them many thousand times a match.
    static float deltaTime() { return inFixed_ ? fixedDeltaTime() : delta_; }
    // Seconds of real time this frame, unaffected by the time scale.
    static float unscaledDeltaTime() { return unscaledDelta_; }
    static float fixedDeltaTime() { return 0.02f; }
    // Seconds of scaled game time since the run began.
    static float time();
    static float unscaledTime();
    static float timeScale();
    static void SetTimeScale(float scale);
    static std::int64_t frameCount() { return frame_; }

    // The frame loop's hooks.
    static void BeginFrame(float unscaledDelta);
    static void EnterFixedStep();
    static void LeaveFixedStep();
    static void Reset();

private:
    static inline float delta_ = 0;
    static inline float unscaledDelta_ = 0;
    static inline std::int64_t frame_ = 0;
    static inline bool inFixed_ = false;
};

}  // namespace eng

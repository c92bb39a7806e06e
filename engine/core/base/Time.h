// Game clock: scaled and real frame time in seconds, the 0.02 s physics step and the frame count.
#pragma once
#include <cstdint>

namespace eng {

class Time {
public:
    // Seconds of scaled game time this frame (or this physics step, inside a step).
    static float deltaTime();
    // Seconds of real time this frame, unaffected by the time scale.
    static float unscaledDeltaTime();
    static float fixedDeltaTime() { return 0.02f; }
    // Seconds of scaled game time since the run began.
    static float time();
    static float unscaledTime();
    static float timeScale();
    static void SetTimeScale(float scale);
    static std::int64_t frameCount();

    // The frame loop's hooks.
    static void BeginFrame(float unscaledDelta);
    static void EnterFixedStep();
    static void LeaveFixedStep();
    static void Reset();
};

}  // namespace eng

// Game clock state, advanced only by the frame loop.
#include "engine/core/base/Time.h"

namespace eng {
namespace {
float gScale = 1;
// Summed as doubles so small frame steps are not lost in a long run; readers get floats.
double gTime = 0, gUnscaledTime = 0;
}  // namespace

float Time::time() { return static_cast<float>(gTime); }
float Time::unscaledTime() { return static_cast<float>(gUnscaledTime); }
float Time::timeScale() { return gScale; }
// Negative scales become 0, so game time can stop but not run backwards.
void Time::SetTimeScale(float scale) { gScale = scale < 0 ? 0 : scale; }

void Time::BeginFrame(float unscaledDelta) {
    ++frame_;
    unscaledDelta_ = unscaledDelta;
    // At scale 0.5 a 0.02 s frame adds 0.01 s to game time and 0.02 s to unscaled time.
    delta_ = unscaledDelta * gScale;
    gTime += delta_;
    gUnscaledTime += unscaledDelta;
}

void Time::EnterFixedStep() { inFixed_ = true; }
void Time::LeaveFixedStep() { inFixed_ = false; }

void Time::Reset() {
    delta_ = unscaledDelta_ = 0;
    gScale = 1;
    gTime = gUnscaledTime = 0;
    frame_ = 0;
    inFixed_ = false;
}

}  // namespace eng

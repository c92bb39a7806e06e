// Game clock state, advanced only by the frame loop.
#include "engine/core/base/Time.h"

namespace eng {
namespace {
float gDelta = 0, gUnscaledDelta = 0, gScale = 1;
double gTime = 0, gUnscaledTime = 0;
std::int64_t gFrame = 0;
bool gInFixed = false;
}  // namespace

float Time::deltaTime() { return gInFixed ? fixedDeltaTime() : gDelta; }
float Time::unscaledDeltaTime() { return gUnscaledDelta; }
float Time::time() { return static_cast<float>(gTime); }
float Time::unscaledTime() { return static_cast<float>(gUnscaledTime); }
float Time::timeScale() { return gScale; }
void Time::SetTimeScale(float scale) { gScale = scale < 0 ? 0 : scale; }
std::int64_t Time::frameCount() { return gFrame; }

void Time::BeginFrame(float unscaledDelta) {
    ++gFrame;
    gUnscaledDelta = unscaledDelta;
    gDelta = unscaledDelta * gScale;
    gTime += gDelta;
    gUnscaledTime += unscaledDelta;
}

void Time::EnterFixedStep() { gInFixed = true; }
void Time::LeaveFixedStep() { gInFixed = false; }

void Time::Reset() {
    gDelta = gUnscaledDelta = 0;
    gScale = 1;
    gTime = gUnscaledTime = 0;
    gFrame = 0;
    gInFixed = false;
}

}  // namespace eng

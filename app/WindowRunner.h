// Runs the game in the desktop window, when the build has one.
#pragma once
#include "Options.h"
#include "engine/core/app/FrameBackend.h"

namespace app {

// The window backend with the run's settings; 1 when this build has no window.
int RunWindow(const Options& options, const eng::FrameStep& step);

}  // namespace app

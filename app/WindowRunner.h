// Runs the game in the desktop window, when the build has one.
#pragma once
#include "FrameDriver.h"
#include "Options.h"

namespace app {

int RunWindow(const Options& options, FrameDriver& driver);

}  // namespace app

// Gives window tests a display: the one in DISPLAY, or a private Xvfb started for the test run.
#pragma once
#include <string>

namespace testing_support {

// True when a window can be opened; otherwise false with the reason (for GTEST_SKIP).
bool EnsureGuiDisplay(std::string& why);

}  // namespace testing_support

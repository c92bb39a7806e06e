// Window runner placeholder for builds without the desktop backend.
#include "WindowRunner.h"

#include <cstdio>

namespace app {

int RunWindow(const Options&, FrameDriver&) {
    std::fprintf(stderr, "skirmora: this build has no window; run with --headless\n");
    return 1;
}

}  // namespace app

// The headless backend: fixed frames on the virtual clock, as fast as the machine runs them.
#include "engine/core/app/FrameBackend.h"

#include "engine/core/app/Application.h"

namespace eng {

int HeadlessBackend::Run(const FrameStep& step) {
    while (step(1.0f / static_cast<float>(Application::targetFrameRate()))) {
    }
    return 0;
}

}  // namespace eng

// Local clock source selection.
#include "engine/core/base/LocalClock.h"

#include <chrono>

#include "engine/core/app/Application.h"
#include "engine/core/base/Time.h"

namespace eng {
namespace {
std::function<std::int64_t()> gSource;
}

std::int64_t LocalClock::Now() {
    // A test source overrides both the virtual and the system clock.
    if (gSource) return gSource();
    // Virtual seconds become ticks, so 1.5 s gives 15,000,000.
    if (Application::isHeadless()) return FromSeconds(static_cast<double>(Time::unscaledTime()));
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    // Whole ticks since the system clock's epoch; any finer fraction is cut off.
    return std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, TICKS_PER_SECOND>>>(
               since)
        .count();
}

void LocalClock::SetSourceForTests(std::function<std::int64_t()> source) { gSource = std::move(source); }

}  // namespace eng

// The device's local clock in ticks of 100 ns: the system clock in the window, the virtual clock's
// unscaled time headless (so headless runs stay deterministic); tests put their own source in.
#pragma once
#include <cstdint>
#include <functional>

namespace eng {

class LocalClock {
public:
    static constexpr std::int64_t TICKS_PER_SECOND = 10'000'000;

    // Ticks of the local clock now.
    static std::int64_t Now();
    static std::int64_t FromSeconds(double seconds) {
        return static_cast<std::int64_t>(seconds * static_cast<double>(TICKS_PER_SECOND));
    }

    // Replaces the clock (nullptr restores the default: system clock in the window, virtual headless).
    static void SetSourceForTests(std::function<std::int64_t()> source);
};

}  // namespace eng

// Frame CPU times of a headless run kept as a histogram: its memory is fixed, so a soak of hundreds of
// matches measures the game's memory, not a list of frame times that grows with the run.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace app {

class FrameTimes {
public:
    FrameTimes();
    void Record(double ms);
    std::size_t Count() const { return count_; }
    // Nearest-rank percentile (0..100) in ms: to the nearest microsecond below 64 ms, to the millisecond
    // above.
    double Percentile(double percent) const;

private:
    static constexpr std::size_t FINE = 64 * 1000;    // 1 µs buckets up to 64 ms
    static constexpr std::size_t COARSE = 10 * 1000;  // then 1 ms buckets up to 10 s, the last one open
    std::vector<std::uint32_t> buckets_;
    std::size_t count_ = 0;
};

}  // namespace app

/*
 * Turns frame times into bucket counts and reads percentiles back by walking the counts from the
 * shortest time up.
 */
#include "FrameTimes.h"

#include <algorithm>
#include <cmath>

namespace app {

FrameTimes::FrameTimes() : buckets_(FINE + COARSE, 0) {}

void FrameTimes::Record(double ms) {
    // With 0.0 as the first argument, a NaN is counted as 0, just as a negative time is.
    const double us = std::max(0.0, std::round(ms * 1000.0));
    std::size_t index = 0;
    if (us < static_cast<double>(FINE)) {
        index = static_cast<std::size_t>(us);
    } else {
        const double extraMs = (us - static_cast<double>(FINE)) / 1000.0;
        // 70.4 ms is 6.4 ms past the fine range, so it lands in FINE + 6 and reads back as 70.
        index = FINE + std::min(COARSE - 1, static_cast<std::size_t>(extraMs));
    }
    ++buckets_[index];
    ++count_;
}

double FrameTimes::Percentile(double percent) const {
    if (count_ == 0) return 0.0;
    const double rank = std::ceil(std::clamp(percent, 0.0, 100.0) / 100.0 * static_cast<double>(count_));
    // Of 10 samples, 95 percent asks for the 10th; 0 percent is raised to the 1st, or an empty
    // first bucket would match.
    const std::size_t wanted = rank < 1.0 ? 1 : static_cast<std::size_t>(rank);
    std::size_t seen = 0;
    for (std::size_t i = 0; i < buckets_.size(); ++i) {
        seen += buckets_[i];
        if (seen < wanted) continue;
        // A fine bucket is one whole microsecond; a coarse one stands for its lower edge.
        if (i < FINE) return static_cast<double>(i) / 1000.0;
        return static_cast<double>(FINE) / 1000.0 + static_cast<double>(i - FINE);
    }
    return 0.0;
}

}  // namespace app

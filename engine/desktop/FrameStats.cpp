// Percentiles of recorded frame times.
#include "engine/desktop/FrameStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace eng {

FrameStats::FrameStats() {
    // An hour at 30 frames a second before the store has to grow.
    simulation.reserve(108000);
    render.reserve(108000);
}

void FrameStats::Record(double simulationMs, double renderMs) {
    simulation.push_back(simulationMs);
    render.push_back(renderMs);
}

double FrameStats::Percentile(Part part, double percent) const {
    if (simulation.empty()) return 0.0;
    std::vector<double> values(simulation.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        values[i] = part == Part::Simulation ? simulation[i]
                    : part == Part::Render   ? render[i]
                                             : simulation[i] + render[i];
    }
    std::sort(values.begin(), values.end());
    const double rank =
        std::ceil(std::clamp(percent, 0.0, 100.0) / 100.0 * static_cast<double>(values.size()));
    const std::size_t index = rank < 1.0 ? 0 : static_cast<std::size_t>(rank) - 1;
    return values[std::min(index, values.size() - 1)];
}

std::string FrameStats::Report() const {
    char text[512];
    const auto line = [&](Part p) {
        char part[128];
        std::snprintf(part, sizeof(part), "median %.2f p95 %.2f p99 %.2f", Percentile(p, 50),
                      Percentile(p, 95), Percentile(p, 99));
        return std::string(part);
    };
    std::snprintf(text, sizeof(text), "frames %zu; frame CPU ms %s; simulation %s; render %s", Count(),
                  line(Part::Total).c_str(), line(Part::Simulation).c_str(), line(Part::Render).c_str());
    return text;
}

}  // namespace eng

// Percentiles of recorded frame and pass times.
#include "engine/desktop/FrameStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace eng {

// Keeps each frame's times as raw samples and turns them into percentiles only when a report is
// asked for. Record and RecordPasses append to the series; Percentile and PassReport copy the
// values they need and hand the copy to NearestRank, which sorts it in place, so the stored series
// keep their recording order. NearestRank returns a recorded value without interpolating: of 4
// values, percent 50 gives rank 2 and so index 1, while percent 0 gives rank 0, held at index 0.
double NearestRank(std::vector<double>& values, double percent) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const double rank =
        std::ceil(std::clamp(percent, 0.0, 100.0) / 100.0 * static_cast<double>(values.size()));
    const std::size_t index = rank < 1.0 ? 0 : static_cast<std::size_t>(rank) - 1;
    return values[std::min(index, values.size() - 1)];
}

FrameStats::FrameStats() {
    // An hour at 30 frames a second before the store has to grow.
    simulation.reserve(108000);
    render.reserve(108000);
}

void FrameStats::Record(double simulationMs, double renderMs) {
    simulation.push_back(simulationMs);
    render.push_back(renderMs);
}

void FrameStats::RecordPasses(const PassSample& sample) {
    const Series cpu = sample.waited ? WAITED : CPU;
    ++frames[cpu];
    for (std::size_t p = 0; p < passes[cpu].size(); ++p) passes[cpu][p].push_back(sample.cpu[p]);
    // A negative GPU time counts as no reading. A sample with no other kind adds nothing to the
    // GPU series, so their frame count can be lower than the CPU ones'.
    bool anyGpu = false;
    for (float g : sample.gpu) anyGpu = anyGpu || g >= 0.0f;
    if (!anyGpu) return;
    ++frames[GPU];
    // A pass without a reading goes in as 0 here, so that each pass has one entry per counted GPU
    // frame.
    for (std::size_t p = 0; p < passes[GPU].size(); ++p)
        passes[GPU][p].push_back(std::max(sample.gpu[p], 0.0f));
}

// The total is summed per frame before ranking, since percentiles do not add up: simulation 1 and
// 5 with render 5 and 1 has a p99 total of 6, not 10.
double FrameStats::Percentile(Part part, double percent) const {
    std::vector<double> values(simulation.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        values[i] = part == Part::Simulation ? simulation[i]
                    : part == Part::Render   ? render[i]
                                             : simulation[i] + render[i];
    }
    return NearestRank(values, percent);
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

std::string FrameStats::PassReport() const {
    static const char* const KIND[SERIES_COUNT] = {"cpu", "waited", "gpu"};
    std::string out;
    std::vector<double> values;
    for (int s = 0; s < SERIES_COUNT; ++s) {
        if (frames[static_cast<std::size_t>(s)] == 0) continue;
        char head[96];
        std::snprintf(head, sizeof(head), "passes %s ms median/p99 over %zu frames:", KIND[s],
                      frames[static_cast<std::size_t>(s)]);
        std::string line = head;
        bool first = true;
        for (int p = 0; p < RENDER_PASS_COUNT; ++p) {
            const auto& series = passes[static_cast<std::size_t>(s)][static_cast<std::size_t>(p)];
            values.assign(series.begin(), series.end());
            // Skipped before `first` is cleared, so the first pass printed has no comma ahead of
            // it.
            if (values.empty() || *std::max_element(values.begin(), values.end()) <= 0.0) continue;
            const double median = NearestRank(values, 50), p99 = NearestRank(values, 99);
            char part[80];
            std::snprintf(part, sizeof(part), "%s %s %.2f/%.2f", first ? "" : ",",
                          RenderPassName(static_cast<RenderPass>(p)), median, p99);
            line += part;
            first = false;
        }
        if (!out.empty()) out += '\n';
        out += line;
    }
    return out;
}

}  // namespace eng

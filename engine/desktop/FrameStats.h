// Frame and render-pass times of a window run and their percentiles, printed by --stats.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/desktop/render/PassTimer.h"

namespace eng {

class FrameStats {
public:
    FrameStats();
    void Record(double simulationMs, double renderMs);
    std::size_t Count() const { return simulation.size(); }
    // One frame's pass times: CPU times of a waited frame go to their own series, GPU times that arrived
    // to theirs.
    void RecordPasses(const PassSample& sample);

    // Nearest-rank percentile (0..100) of the frame total, the simulation or the render time, in ms.
    enum class Part { Total, Simulation, Render };
    double Percentile(Part part, double percent) const;
    // "frames 240; frame CPU ms median 3.10 p95 4.20 p99 5.00; simulation … ; render …"
    std::string Report() const;
    // One line per kind of pass time recorded, "passes cpu ms median/p99: gather 0.10/0.20, …"; passes
    // never timed above zero are left out. Empty when no pass was recorded.
    std::string PassReport() const;

private:
    enum Series { CPU, WAITED, GPU, SERIES_COUNT };
    std::vector<double> simulation, render;
    std::array<std::array<std::vector<float>, RENDER_PASS_COUNT>, SERIES_COUNT> passes;
    std::array<std::size_t, SERIES_COUNT> frames{};
};

// Nearest-rank percentile (0..100) of `values`, sorted in place; 0 when empty.
double NearestRank(std::vector<double>& values, double percent);

}  // namespace eng

// Frame CPU times of a window run (simulation and render) and their percentiles, printed by --stats.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

class FrameStats {
public:
    FrameStats();
    void Record(double simulationMs, double renderMs);
    std::size_t Count() const { return simulation.size(); }

    // Nearest-rank percentile (0..100) of the frame total, the simulation or the render time, in ms.
    enum class Part { Total, Simulation, Render };
    double Percentile(Part part, double percent) const;
    // "frames 240; frame CPU ms median 3.10 p95 4.20 p99 5.00; simulation … ; render …"
    std::string Report() const;

private:
    std::vector<double> simulation, render;
};

}  // namespace eng

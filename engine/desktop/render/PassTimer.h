// Times the passes of a drawn frame for --stats: CPU time of each, GPU time through timer queries.
#pragma once
#include <epoxy/gl.h>

#include <array>
#include <chrono>
#include <cstdint>

namespace eng {

// The passes of a frame in drawing order; Text is the share of Ui spent laying out and queueing labels.
enum class RenderPass : int {
    Gather,
    Sky,
    Opaque,
    Shadows,
    Overlays,
    Transparent,
    Particles,
    Post,
    Ui,
    Text,
    Present,
    Readback,
    Count
};
constexpr int RENDER_PASS_COUNT = static_cast<int>(RenderPass::Count);
const char* RenderPassName(RenderPass pass);

// One frame's figures, in milliseconds; gpu is negative where no query result exists.
struct PassSample {
    std::array<float, RENDER_PASS_COUNT> cpu{};
    std::array<float, RENDER_PASS_COUNT> gpu{};
    // The frame waited for each pass to finish before the next began, so `cpu` holds the passes' full
    // cost on a rasteriser that draws on the CPU (the work a software renderer does at the swap otherwise).
    bool waited = false;
};

// Off until enabled; then Mark costs two clock reads and a timestamp query. GPU results are read a few
// frames later, without stalling, and land in the sample of the frame that finished them.
class PassTimer {
public:
    ~PassTimer();
    // Creates the queries when the driver has timer queries; needs the GL context current.
    void Enable(bool on);
    bool Enabled() const { return enabled; }
    bool HasGpuTimes() const { return queries[0][0] != 0; }
    // Every `period`-th frame (0 = never) waits for each pass, see PassSample::waited.
    void SetWaitPeriod(int period) { waitPeriod = period; }

    void BeginFrame();
    // Closes the open pass (its CPU time and a GPU timestamp) and opens `next`.
    void Mark(RenderPass next);
    // Closes the open pass and opens none until the next Mark: the frame's drawing goes on later (its
    // interface drawn at the start of the next frame), and what runs between is not this frame's.
    void Pause();
    bool Paused() const { return paused; }
    // Text is timed on the CPU only, inside the open pass, and taken out of it.
    void BeginText();
    void EndText();
    // Closes the open pass. The sample stays readable until the next BeginFrame.
    void EndFrame();
    // Adds CPU time measured outside the renderer (the swap, a screenshot's read-back) to this frame.
    void AddCpu(RenderPass pass, double ms);
    const PassSample& Sample() const { return sample; }

private:
    using Clock = std::chrono::steady_clock;
    static constexpr int FRAMES_IN_FLIGHT = 4;
    static constexpr int MAX_STAMPS = 40;  // a few cameras' worth of passes
    static constexpr std::int8_t IDLE = -1;
    // A GPU timestamp opening `pass` (or IDLE) in this frame's slot, while there is room.
    void Stamp(std::int8_t pass);
    void CollectGpu();

    bool enabled = false;
    bool waiting = false;
    bool paused = false;
    int waitPeriod = 0;
    std::int64_t frame = 0;
    RenderPass open = RenderPass::Count;
    Clock::time_point openedAt{}, textAt{};
    double textMs = 0.0;
    PassSample sample;
    // Per frame in flight: a timestamp where each pass began and one where the frame ended, and which
    // pass each stamp opens (Count for the last, IDLE for a pause).
    std::array<std::array<GLuint, MAX_STAMPS>, FRAMES_IN_FLIGHT> queries{};
    std::array<std::array<std::int8_t, MAX_STAMPS>, FRAMES_IN_FLIGHT> stampPass{};
    std::array<int, FRAMES_IN_FLIGHT> stampCount{};
    std::array<bool, FRAMES_IN_FLIGHT> pending{};
};

}  // namespace eng

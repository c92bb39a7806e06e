// Clock reads and GL timestamp queries at the pass boundaries of a frame.
#include "engine/desktop/render/PassTimer.h"

#include <algorithm>
#include <string>

namespace eng {
namespace {
double MsBetween(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}
}  // namespace

const char* RenderPassName(RenderPass pass) {
    switch (pass) {
        case RenderPass::Gather:
            return "gather";
        case RenderPass::Sky:
            return "sky";
        case RenderPass::Opaque:
            return "opaque";
        case RenderPass::Shadows:
            return "shadows";
        case RenderPass::Overlays:
            return "overlays";
        case RenderPass::Transparent:
            return "transparent";
        case RenderPass::Particles:
            return "particles";
        case RenderPass::Post:
            return "post";
        case RenderPass::Ui:
            return "ui";
        case RenderPass::Text:
            return "text";
        case RenderPass::Present:
            return "present";
        case RenderPass::Readback:
            return "readback";
        case RenderPass::Count:
            break;
    }
    return "?";
}

PassTimer::~PassTimer() {
    if (queries[0][0] != 0)
        for (auto& frameQueries : queries) glDeleteQueries(MAX_STAMPS, frameQueries.data());
}

void PassTimer::Enable(bool on) {
    enabled = on;
    if (!on || queries[0][0] != 0) return;
    // A rasteriser on the CPU draws every pass of a screen tile before the next tile, so its stamps
    // interleave all passes and say nothing about any one of them (and each stamp is a command in every
    // tile); the waited frames measure it instead.
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const std::string name = renderer ? renderer : "";
    if (name.find("llvmpipe") != std::string::npos || name.find("softpipe") != std::string::npos) return;
    // Timestamps are core in 3.3; a driver may still count them with no bits, which means "no timer".
    GLint bits = 0;
    glGetQueryiv(GL_TIMESTAMP, GL_QUERY_COUNTER_BITS, &bits);
    if (bits > 0)
        for (auto& frameQueries : queries) glGenQueries(MAX_STAMPS, frameQueries.data());
}

void PassTimer::BeginFrame() {
    sample.cpu.fill(0.0f);
    sample.gpu.fill(-1.0f);
    ++frame;
    waiting = enabled && waitPeriod > 0 && frame % waitPeriod == 0;
    sample.waited = waiting;
    open = RenderPass::Count;
    paused = false;
    textMs = 0.0;
    if (!enabled) return;
    CollectGpu();
    stampCount[static_cast<std::size_t>(frame % FRAMES_IN_FLIGHT)] = 0;
    Mark(RenderPass::Gather);
}

void PassTimer::Mark(RenderPass next) {
    if (!enabled) return;
    if (waiting) glFinish();
    const Clock::time_point now = Clock::now();
    if (open != RenderPass::Count) {
        sample.cpu[static_cast<std::size_t>(open)] += static_cast<float>(MsBetween(openedAt, now));
    }
    Stamp(static_cast<std::int8_t>(next));
    open = next;
    openedAt = now;
    paused = false;
}

void PassTimer::Pause() {
    if (!enabled || open == RenderPass::Count) return;
    sample.cpu[static_cast<std::size_t>(open)] += static_cast<float>(MsBetween(openedAt, Clock::now()));
    Stamp(IDLE);
    open = RenderPass::Count;
    paused = true;
}

void PassTimer::Stamp(std::int8_t pass) {
    const auto slot = static_cast<std::size_t>(frame % FRAMES_IN_FLIGHT);
    if (!HasGpuTimes() || stampCount[slot] >= MAX_STAMPS) return;
    const auto i = static_cast<std::size_t>(stampCount[slot]++);
    glQueryCounter(queries[slot][i], GL_TIMESTAMP);
    stampPass[slot][i] = pass;
    pending[slot] = true;
}

void PassTimer::BeginText() {
    if (enabled) textAt = Clock::now();
}

void PassTimer::EndText() {
    if (enabled) textMs += MsBetween(textAt, Clock::now());
}

void PassTimer::EndFrame() {
    if (!enabled) return;
    // A Count stamp ends the last pass; text time moves from the pass around it to its own line.
    Mark(RenderPass::Count);
    auto& ui = sample.cpu[static_cast<std::size_t>(RenderPass::Ui)];
    ui = std::max(0.0f, ui - static_cast<float>(textMs));
    sample.cpu[static_cast<std::size_t>(RenderPass::Text)] = static_cast<float>(textMs);
}

void PassTimer::AddCpu(RenderPass pass, double ms) {
    if (enabled) sample.cpu[static_cast<std::size_t>(pass)] += static_cast<float>(ms);
}

void PassTimer::CollectGpu() {
    if (!HasGpuTimes()) return;
    // The oldest frame in flight is the one whose slot this frame reuses.
    const auto slot = static_cast<std::size_t>(frame % FRAMES_IN_FLIGHT);
    if (!pending[slot]) return;
    pending[slot] = false;
    const int count = stampCount[slot];
    if (count < 2 ||
        stampPass[slot][static_cast<std::size_t>(count - 1)] != static_cast<int>(RenderPass::Count))
        return;  // cut short: no complete frame to report
    GLint ready = 0;
    glGetQueryObjectiv(queries[slot][static_cast<std::size_t>(count - 1)], GL_QUERY_RESULT_AVAILABLE, &ready);
    if (!ready) return;  // a frame the driver has not finished after four is left out rather than waited for
    GLuint64 previous = 0;
    for (int i = 0; i < count; ++i) {
        GLuint64 stamp = 0;
        glGetQueryObjectui64v(queries[slot][static_cast<std::size_t>(i)], GL_QUERY_RESULT, &stamp);
        const std::int8_t opened = i > 0 ? stampPass[slot][static_cast<std::size_t>(i - 1)] : IDLE;
        if (opened != IDLE) {
            auto& gpu = sample.gpu[static_cast<std::size_t>(opened)];
            gpu = std::max(gpu, 0.0f) + static_cast<float>(static_cast<double>(stamp - previous) * 1e-6);
        }
        previous = stamp;
    }
}

}  // namespace eng

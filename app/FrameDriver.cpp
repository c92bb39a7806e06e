// Script actions run inside the input step, so they land exactly where a person's touch would.
#include "FrameDriver.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "engine/core/app/Application.h"
#include "engine/core/async/Task.h"
#include "engine/core/base/Time.h"
#include "engine/core/input/Input.h"
#include "engine/core/loop/Loop.h"
#include "match/MainGameModel.h"

namespace app {
namespace {
// The process's peak resident memory so far (VmHWM), 0 where the system does not say.
long PeakMemoryKb() {
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return 0;
    char line[256];
    long kb = 0;
    while (std::fgets(line, sizeof line, f))
        if (std::sscanf(line, "VmHWM: %ld kB", &kb) == 1) break;
    std::fclose(f);
    return kb;
}

// This thread's CPU time in ms: the game's own work, without the time it waited or was scheduled out.
double ThreadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) * 1e-6;
}
}  // namespace

bool FrameDriver::LoadScript(std::string& error) {
    if (options_.scriptFile.empty()) return true;
    hasScript_ = true;
    return script_.Load(options_.scriptFile, error);
}

bool FrameDriver::ShouldStop() const {
    if (eng::Application::quitRequested() || script_.quitRequested()) return true;
    if (options_.frames && eng::Time::frameCount() >= *options_.frames) return true;
    if (options_.seconds && eng::Time::unscaledTime() + 1e-6 >= *options_.seconds) return true;
    // The last result screen stays a moment, so its save and its events are in.
    if (options_.matches && results_ >= *options_.matches && eng::Time::unscaledTime() >= lastResultAt_ + 1.0)
        return true;
    return false;
}

void FrameDriver::CountResults() {
    const bool result = Skirmora::MainGameModel::Instance()->IsResultState();
    if (result && !inResult_) {
        ++results_;
        lastResultAt_ = eng::Time::unscaledTime();
        if (options_.stats)
            std::fprintf(stderr, "skirmora: result %d, peak memory %ld kB\n", results_, PeakMemoryKb());
    }
    inResult_ = result;
}

bool FrameDriver::Step(float realDelta) {
    if (exitCode_ != 0 || ShouldStop()) return false;
    eng::Loop::SetInputHook([this] {
        if (hasScript_ && exitCode_ == 0 && !script_.RunDue(eng::Time::unscaledTime(), error_)) exitCode_ = 2;
        if (options_.bot) bot_.Step();
        eng::Input::BeginFrame();
    });
    const bool inMatch = Skirmora::MainGameModel::Instance()->IsInGameState();
    const auto began = std::chrono::steady_clock::now();
    const double cpuBegan = ThreadCpuMs();
    eng::Loop::Frame(realDelta);
    if (options_.stats) {
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
        frameMs_.Record(ms);
        if (inMatch) {
            inMatchMs_ += ms;
            inMatchCpuMs_ += ThreadCpuMs() - cpuBegan;
            inMatchSeconds_ += realDelta;
        }
    }
    CountResults();
    // Headless nobody sees the game stuck on a scene that failed to load: the run ends there and fails.
    if (options_.headless && exitCode_ == 0 && eng::UnobservedTaskFailureCount() > failuresAtStart_) {
        exitCode_ = 1;
        error_ = "an unobserved task failure ended the headless run (see the error above)";
    }
    return exitCode_ == 0 && !ShouldStop();
}

}  // namespace app

namespace app {

std::string FrameDriver::StatsReport() const {
    if (frameMs_.Count() == 0) return "frames 0";
    auto at = [&](double p) { return frameMs_.Percentile(p); };
    char line[256];
    // Matches end early when the player falls, so their cost is also given per 45 seconds of play.
    auto per45 = [&](double ms) { return inMatchSeconds_ > 0 ? ms / inMatchSeconds_ * 45.0 : 0.0; };
    std::snprintf(
        line, sizeof line,
        "frames %zu; frame wall ms median %.3f p95 %.3f p99 %.3f; in match %.1f s of play, thread CPU "
        "ms %.1f (%.1f per 45 s), wall ms %.1f (%.1f per 45 s)",
        frameMs_.Count(), at(50), at(95), at(99), inMatchSeconds_, inMatchCpuMs_, per45(inMatchCpuMs_),
        inMatchMs_, per45(inMatchMs_));
    return line;
}

}  // namespace app

// One frame of the game as the runner sees it: due script actions, the engine frame, the stop rules.
// It is the step every frame backend (headless or window, engine/core/app/FrameBackend.h) runs.
#pragma once
#include <string>
#include <vector>

#include "Bot.h"
#include "FrameTimes.h"
#include "Options.h"
#include "ScriptPlayer.h"
#include "engine/core/async/Task.h"
#include "engine/core/loop/Loop.h"

namespace app {

class FrameDriver {
public:
    // Headless, nobody sees a frame: the run skips what only a picture needs (eng::Loop).
    explicit FrameDriver(const Options& options)
        : options_(options), failuresAtStart_(eng::UnobservedTaskFailureCount()) {
        eng::Loop::SetPresentationSkipped(options.headless);
    }
    bool LoadScript(std::string& error);
    // Advances one frame by `realDelta` seconds; false once the run should stop.
    bool Step(float realDelta);
    // 0; 2 when the script failed; headless, 1 once an unobserved task failure happened (the message is in
    // error()).
    int exitCode() const { return exitCode_; }
    // Frame times of the run so far, for --stats: "frames N; frame wall ms median … p95 … p99 …;
    // in match … s of play, thread CPU ms … (… per 45 s), wall ms … (… per 45 s)". The thread's CPU time
    // is the game's own work; the wall time also holds waits such as the end-of-match save's syncs.
    std::string StatsReport() const;
    const std::string& error() const { return error_; }

private:
    bool ShouldStop() const;
    void CountResults();
    const Options& options_;
    Bot bot_;
    int results_ = 0;
    bool inResult_ = false;
    FrameTimes frameMs_;
    double inMatchMs_ = 0;       // wall time of the frames that began in the match state
    double inMatchCpuMs_ = 0;    // the game thread's CPU time in those frames
    double inMatchSeconds_ = 0;  // and the play time they covered
    double lastResultAt_ = 0;
    ScriptPlayer script_;
    bool hasScript_ = false;
    int exitCode_ = 0;
    std::string error_;
    // Failures before this run (an earlier run in the same process) are not this run's.
    int failuresAtStart_;
};

}  // namespace app

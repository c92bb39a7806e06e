// Frame waits across many passes: order, waits added while a pass runs, and cancellation.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/async/Await.h"
#include "engine/core/async/Task.h"
#include "engine/core/base/Time.h"
#include "engine/core/loop/Scheduler.h"
#include "engine/core/scene/GameObject.h"
#include "support/Harness.h"

namespace {
using testing_support::EngineTest;
using testing_support::StepFrames;
using SchedulerTest = EngineTest;

// The log is held by reference across the wait, so the caller's vector must outlive the task.
eng::Task<> WaitThenLog(int frames, int tag, std::vector<int>& log) {
    auto wait = eng::DelayFrame(frames);
    co_await wait;
    log.push_back(tag);
}

// Every round after the first asks for its wait while the pass that resumed the previous one is
// still running.
eng::Task<> Chain(int rounds, std::vector<std::int64_t>& frames) {
    for (int i = 0; i < rounds; ++i) {
        auto wait = eng::NextFrame();
        co_await wait;
        frames.push_back(eng::Time::frameCount());
    }
}

TEST_F(SchedulerTest, WaitsResumeInOrderAndWaitsAddedDuringAPassWaitForTheNextOne) {
    std::vector<int> log;
    WaitThenLog(2, 1, log).Forget();
    WaitThenLog(1, 2, log).Forget();
    WaitThenLog(2, 3, log).Forget();
    std::vector<std::int64_t> frames;
    Chain(5, frames).Forget();
    StepFrames(1);
    // Only tag 2 waits one frame; tags 1 and 3 both fall due on the second and resume in the order
    // they were started.
    EXPECT_EQ(log, (std::vector<int>{2}));
    StepFrames(1);
    EXPECT_EQ(log, (std::vector<int>{2, 1, 3}));
    StepFrames(10);
    ASSERT_EQ(frames.size(), 5u);
    // A wait resumed in the pass that added it would repeat a frame number, and one resumed late
    // would leave a gap.
    for (size_t i = 1; i < frames.size(); ++i) EXPECT_EQ(frames[i], frames[i - 1] + 1);
}

TEST_F(SchedulerTest, ACancelledWaitEndsItsTaskWhileOthersKeepWaiting) {
    auto* owner = eng::GameObject::Create("owner");
    std::vector<int> log;
    // Captures nothing and takes what it needs as parameters, which live in the coroutine's own
    // frame rather than in the lambda object.
    auto cancellable = [](eng::CancellationToken token, std::vector<int>& out) -> eng::Task<> {
        auto wait = eng::DelayFrame(3, token);
        co_await wait;
        out.push_back(99);
    };
    cancellable(owner->GetCancellationTokenOnDestroy(), log).Forget();
    WaitThenLog(3, 7, log).Forget();
    StepFrames(1);
    // Comes after one of the three frames, so 99 must never be logged.
    eng::GameObject::Destroy(owner);
    StepFrames(5);
    EXPECT_EQ(log, (std::vector<int>{7}));
    EXPECT_EQ(eng::Scheduler::PendingCount(), 0u);
}
}  // namespace

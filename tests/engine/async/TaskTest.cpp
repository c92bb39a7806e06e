// Tasks as the game uses them: awaiting another task, failures of forgotten tasks, owners that go while
// a task waits, and where in the frame each kind of wait resumes.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/async/Await.h"
#include "engine/core/async/Task.h"
#include "engine/core/base/Time.h"
#include "engine/core/loop/Scheduler.h"
#include "engine/core/rx/Observable.h"
#include "engine/core/rx/Sources.h"
#include "engine/core/scene/GameObject.h"
#include "support/Harness.h"

namespace {
using testing_support::EngineTest;
using testing_support::StepFrames;

class TaskTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        eng::SetUnobservedTaskHandler(
            [this](const std::string& message, const std::source_location&) { reported.push_back(message); });
    }
    void TearDown() override {
        eng::SetUnobservedTaskHandler(nullptr);
        EngineTest::TearDown();
    }
    std::vector<std::string> reported;
};

eng::Task<int> AfterFrames(int frames, int value, bool fail) {
    auto wait = eng::DelayFrame(frames);
    co_await wait;
    if (fail) throw std::runtime_error("inner failed");
    co_return value;
}

TEST_F(TaskTest, AnAwaitedTaskHandsItsResultOrFailureToItsAwaiterInTheFrameItEnds) {
    std::vector<std::string> log;
    std::int64_t innerEnd = -1, outerResume = -1;
    auto outer = [&](bool fail) -> eng::Task<> {
        try {
            auto inner = AfterFrames(2, 7, fail);
            const int v = co_await inner;
            log.push_back("value " + std::to_string(v));
        } catch (const std::runtime_error& e) {
            log.push_back(e.what());
        }
        outerResume = eng::Time::frameCount();
    };
    outer(false).Forget();
    outer(true).Forget();
    innerEnd = eng::Time::frameCount() + 2;
    StepFrames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"value 7", "inner failed"}));
    EXPECT_EQ(outerResume, innerEnd);
    EXPECT_TRUE(reported.empty()) << "an observed failure is not reported again";
}

TEST_F(TaskTest, AForgottenTaskReportsItsFailureOnceAndItsCancellationNever) {
    auto* owner = eng::GameObject::Create("owner");
    auto failing = []() -> eng::Task<> {
        auto wait = eng::NextFrame();
        co_await wait;
        throw std::runtime_error("boom");
    };
    auto cancelled = [](eng::CancellationToken token) -> eng::Task<> {
        auto wait = eng::Delay(10.0, false, token);
        co_await wait;
    };
    failing().Forget();
    cancelled(owner->GetCancellationTokenOnDestroy()).Forget();
    StepFrames(2);
    eng::GameObject::Destroy(owner);
    StepFrames(2);
    EXPECT_EQ(reported, (std::vector<std::string>{"boom"}));
    EXPECT_EQ(eng::Scheduler::PendingCount(), 0u);
}

// Code after a wait bound to its owner never runs once the owner is gone: it would read a freed object.
TEST_F(TaskTest, ATaskWaitingOnADestroyedOwnerEndsWithoutRunningOn) {
    auto* owner = eng::GameObject::Create("owner");
    const eng::CancellationToken token = owner->GetCancellationTokenOnDestroy();
    int ranOn = 0, ended = 0;
    auto waitOn = [&](eng::CancellationToken t) -> eng::Task<> {
        try {
            auto wait = eng::DelayFrame(3, t);
            co_await wait;
            ++ranOn;
        } catch (const eng::OperationCanceledException&) {
            ++ended;
        }
    };
    waitOn(token).Forget();
    StepFrames(1);
    // The owner goes at the end of the next frame, while the task still waits; the task ends on the frame
    // after, two frames before its wait would have been due.
    eng::GameObject::Destroy(owner);
    StepFrames(2);
    EXPECT_EQ(ended, 1);
    // A wait started after the owner has gone ends on the next frame without waiting out its frames.
    waitOn(token).Forget();
    StepFrames(1);
    EXPECT_EQ(ended, 2);
    EXPECT_EQ(eng::Scheduler::PendingCount(), 0u);
    StepFrames(5);
    EXPECT_EQ(ranOn, 0);
}

TEST_F(TaskTest, EachKindOfWaitResumesInItsPhaseOfTheFrame) {
    std::vector<std::string> log;
    eng::Subscription update =
        eng::EveryUpdate().Subscribe([&](const eng::Unit&) { log.push_back("update"); });
    eng::Subscription end = eng::EveryEndOfFrame().Subscribe([&](const eng::Unit&) { log.push_back("end"); });
    auto phases = [&]() -> eng::Task<> {
        auto step = eng::WaitForFixedUpdate();
        co_await step;
        log.push_back("task after step");
        auto frame = eng::NextFrame();
        co_await frame;
        log.push_back("task next frame");
        auto endOfFrame = eng::WaitForEndOfFrame();
        co_await endOfFrame;
        log.push_back("task end of frame");
    };
    StepFrames(1);
    log.clear();
    phases().Forget();
    StepFrames(2);
    update.Dispose();
    end.Dispose();
    EXPECT_EQ(log, (std::vector<std::string>{"task after step", "update", "end", "update", "task next frame",
                                             "end", "task end of frame"}));
}

}  // namespace

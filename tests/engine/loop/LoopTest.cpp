// Per-frame callbacks: conditional ones run only while their flag reads true and keep their place
// among the others; an ended one never runs again.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/loop/Loop.h"
#include "support/Harness.h"

using namespace eng;
using testing_support::StepFrames;
using LoopTest = testing_support::EngineTest;

TEST_F(LoopTest, ConditionalCallbacksRunWhileTheirFlagReadsTrueInTheirPlace) {
    std::string order;
    bool middleRuns = false;
    auto lastRuns = std::make_unique<bool>(true);
    Subscription first = Loop::AddCallback(FramePhase::Update, [&] { order += 'a'; });
    Subscription middle = Loop::AddCallbackWhile(
        FramePhase::Update, [&] { order += 'b'; }, &middleRuns);
    Subscription last = Loop::AddCallbackWhile(
        FramePhase::Update, [&] { order += 'c'; }, lastRuns.get());
    StepFrames(1);
    EXPECT_EQ(order, "ac");

    order.clear();
    middleRuns = true;
    StepFrames(1);
    EXPECT_EQ(order, "abc");

    // Ended, it stays ended whatever its flag says, and its flag may go with its owner.
    order.clear();
    last.Dispose();
    lastRuns.reset();
    middleRuns = false;
    StepFrames(2);
    EXPECT_EQ(order, "aa");
    middle.Dispose();
    middleRuns = true;
    StepFrames(1);
    EXPECT_EQ(order, "aaa");
}

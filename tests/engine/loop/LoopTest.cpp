// Per-frame callbacks: switched ones run only while switched on and keep their place among the others;
// an ended one never runs again.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/loop/Loop.h"
#include "support/Harness.h"

using namespace eng;
using testing_support::StepFrames;
using LoopTest = testing_support::EngineTest;

TEST_F(LoopTest, SwitchedCallbacksRunWhileSwitchedOnInTheirPlace) {
    std::string order;
    Subscription first = Loop::AddCallback(FramePhase::Update, [&] { order += 'a'; });
    Loop::SwitchedCallback middle = Loop::AddSwitchedCallback(FramePhase::Update, [&] { order += 'b'; });
    Loop::SwitchedCallback last = Loop::AddSwitchedCallback(FramePhase::Update, [&] { order += 'c'; });
    ASSERT_NE(middle.running, last.running);
    EXPECT_FALSE(*middle.running);
    *last.running = true;
    StepFrames(1);
    EXPECT_EQ(order, "ac");

    order.clear();
    *middle.running = true;
    StepFrames(1);
    EXPECT_EQ(order, "abc");

    // Ended, it stays ended though its switch still reads on; the others keep theirs.
    order.clear();
    last.subscription.Dispose();
    *middle.running = false;
    StepFrames(2);
    EXPECT_EQ(order, "aa");
    Loop::SwitchedCallback later = Loop::AddSwitchedCallback(FramePhase::Update, [&] { order += 'd'; });
    EXPECT_NE(later.running, last.running);
    *later.running = true;
    *middle.running = true;
    StepFrames(1);
    EXPECT_EQ(order, "aaabd");
}

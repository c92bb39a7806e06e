// The runner: update rate against the frame rate, waking once, ending running nodes when disabled.
#include <gmock/gmock.h>

#include "support/BehaviourTreeFixture.h"

using namespace eng;
using testing::ElementsAre;
using namespace testing_support;

namespace {

// Drives a runner by stepping frames or by calling Tick directly, and checks when it updates and
// which nodes it starts and ends. The scripted nodes log what happens to them, and Events picks
// out the labels logged under one prefix. The tests cover the update rate, switching the runner
// off and on, two runners on one tree, and swapping the tree.
TEST_F(BehaviourTreeTest, UpdateRateSetsTicksPerSecondOfGameTime) {
    struct RateCase {
        float rate;
        int ticksIn30Frames;
    };
    // The counts fit frames of 1/30 s. At 7.5 an update is due every fourth frame, so updates fall
    // on frames 1, 5, 9 and so on to 29, eight in all. Rate 0 updates on every frame, and 60 still
    // gets only one update per frame.
    for (RateCase c :
         {RateCase{0, 30}, RateCase{10, 10}, RateCase{15, 15}, RateCase{7.5f, 8}, RateCase{60, 30}}) {
        SCOPED_TRACE(c.rate);
        Loop::ResetForTests();
        auto* runner =
            Run(R"({"updateRate":)" + std::to_string(c.rate) + R"(,"root":)" + Act("A", "running") + "}");
        EXPECT_EQ(runner->tickCount(), 0);
        StepFrames(1);
        EXPECT_EQ(runner->tickCount(), 1);  // the first update comes on the first frame
        StepFrames(29);
        EXPECT_EQ(runner->tickCount(), c.ticksIn30Frames);
    }
}

TEST_F(BehaviourTreeTest, NodesWakeOnceAndDisablingEndsTheRunningBranch) {
    auto* runner = Run(R"({"root":{"type":"sequence","children":[)" + Act("A", "success") + "," +
                       Act("B", "running") + "]}}");
    StepFrames(2);
    runner->SetEnabled(false);
    StepFrames(2);
    runner->SetEnabled(true);
    StepFrames(1);
    EXPECT_THAT(Events("wake:"), ElementsAre("A", "B"));
    EXPECT_THAT(Events("start:"), ElementsAre("A", "B", "A", "B"));  // re-enabled, it starts at the root
    // B's end comes from the disabling, not from a result. After the restart B is running again,
    // so it has no second end.
    EXPECT_THAT(Events("end:"), ElementsAre("A", "B", "A"));
    EXPECT_EQ(runner->tickCount(), 3);
}

TEST_F(BehaviourTreeTest, EachRunnerHasItsOwnNodes) {
    auto tree = BehaviourTree::Parse(
        R"({"variables":{"r":"running"},"root":)" + Act("A", R"({"bind":"r"})") + "}", "trees/shared.json");
    auto* first = GameObject::Create("one")->AddComponent<BehaviourTreeRunner>();
    auto* second = GameObject::Create("two")->AddComponent<BehaviourTreeRunner>();
    first->SetTree(tree);
    second->SetTree(tree);
    // Set on the second runner only; the first must keep the tree's own default, "running".
    second->SetVariable("r", "success");
    EXPECT_EQ(first->Tick(), NodeStatus::Running);
    EXPECT_EQ(second->Tick(), NodeStatus::Success);
    EXPECT_NE(first->RunningAction(), nullptr);
    EXPECT_EQ(second->RunningAction(), nullptr);
}

TEST_F(BehaviourTreeTest, ReplacingTheTreeEndsTheOldOnesRunningNodes) {
    auto* runner = Run(R"({"root":)" + Act("Old", "running") + "}");
    runner->Tick();
    runner->SetTree(BehaviourTree::Parse(R"({"root":)" + Act("New", "running") + "}", "trees/new.json"));
    runner->Tick();
    EXPECT_THAT(Events("end:"), ElementsAre("Old"));
    EXPECT_EQ(runner->RunningAction()->Parameter("label"), "New");
}

}  // namespace

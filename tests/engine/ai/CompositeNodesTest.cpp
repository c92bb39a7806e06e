// Sequence, selector and parallel: results, resuming the running child, decorators and their aborts.
#include <gmock/gmock.h>

#include "support/BehaviourTreeFixture.h"

using namespace eng;
using testing::ElementsAre;
using testing::IsEmpty;
using namespace testing_support;

namespace {

// Runs small trees of composites, scripted actions and flag decorators, and checks both the status
// of an update and the order of the events it logged. A table covers the first update of each
// composite. The later tests change runner variables between updates, which changes what a bound
// action returns or what a decorator's condition says, and so show resuming, restarting and
// aborts. Several of them clear the shared event log after the setup updates, so that only the
// update under test is compared.
struct CompositeCase {
    const char* name;
    std::string composite;
    std::vector<std::string> results;  // one action per entry, labelled A, B, C...
    NodeStatus expected;
    // In order of execution. A child that reports running is listed here but not in ended, and a
    // child that was never reached is in neither.
    std::vector<std::string> executed;
    // Order counts here too: a child that ends by its own result comes before the siblings aborted
    // because of it.
    std::vector<std::string> ended;
};

// Test names carry the case name, not a dump of its bytes.
void PrintTo(const CompositeCase& c, std::ostream* os) { *os << c.name; }

class CompositeResultTest : public BehaviourTreeTest, public testing::WithParamInterface<CompositeCase> {};

TEST_P(CompositeResultTest, FirstUpdateReportsAndRunsTheExpectedChildren) {
    const CompositeCase& c = GetParam();
    std::string children;
    // The label follows the index, so 0 gives A and 2 gives C, and a comma goes before every child
    // but the first.
    for (size_t i = 0; i < c.results.size(); ++i)
        children += (i ? "," : "") + Act(std::string(1, char('A' + i)), c.results[i]);
    auto* runner = Run(R"({"root":{"type":")" + c.composite + R"(","children":[)" + children + "]}}");
    // One update only, so the events below show how far the composite gets before it first
    // returns.
    EXPECT_EQ(runner->Tick(), c.expected);
    EXPECT_EQ(Events("exec:"), c.executed);
    EXPECT_EQ(Events("end:"), c.ended);
}

// In the last case A is left running, then B fails. B ends first by its own result and A is ended
// after it, hence B, A. The third child is never started, so it has nothing to end.
// SequenceWaitsOnRunning shows the other side: B is still running, so only A has ended.
INSTANTIATE_TEST_SUITE_P(Results, CompositeResultTest,
                         testing::Values(CompositeCase{"SequenceAllSucceed",
                                                       "sequence",
                                                       {"success", "success"},
                                                       NodeStatus::Success,
                                                       {"A", "B"},
                                                       {"A", "B"}},
                                         CompositeCase{"SequenceStopsAtFailure",
                                                       "sequence",
                                                       {"success", "failure", "success"},
                                                       NodeStatus::Failure,
                                                       {"A", "B"},
                                                       {"A", "B"}},
                                         CompositeCase{"SequenceWaitsOnRunning",
                                                       "sequence",
                                                       {"success", "running", "success"},
                                                       NodeStatus::Running,
                                                       {"A", "B"},
                                                       {"A"}},
                                         CompositeCase{"SelectorStopsAtSuccess",
                                                       "selector",
                                                       {"failure", "success", "success"},
                                                       NodeStatus::Success,
                                                       {"A", "B"},
                                                       {"A", "B"}},
                                         CompositeCase{"SelectorAllFail",
                                                       "selector",
                                                       {"failure", "failure"},
                                                       NodeStatus::Failure,
                                                       {"A", "B"},
                                                       {"A", "B"}},
                                         CompositeCase{"SelectorWaitsOnRunning",
                                                       "selector",
                                                       {"failure", "running", "success"},
                                                       NodeStatus::Running,
                                                       {"A", "B"},
                                                       {"A"}},
                                         CompositeCase{"ParallelRunsAllWhileOneRuns",
                                                       "parallel",
                                                       {"success", "running"},
                                                       NodeStatus::Running,
                                                       {"A", "B"},
                                                       {"A"}},
                                         CompositeCase{"ParallelAllSucceed",
                                                       "parallel",
                                                       {"success", "success"},
                                                       NodeStatus::Success,
                                                       {"A", "B"},
                                                       {"A", "B"}},
                                         CompositeCase{"ParallelFailureAbortsTheRest",
                                                       "parallel",
                                                       {"running", "failure", "running"},
                                                       NodeStatus::Failure,
                                                       {"A", "B"},
                                                       {"B", "A"}}),
                         [](const testing::TestParamInfo<CompositeCase>& c) { return c.param.name; });

// Compares the whole log, not one prefix, because the order between different kinds of event
// matters. Both nodes wake before the first start, and they do not wake again when the finished
// tree starts over.
TEST_F(BehaviourTreeTest, RunningChildIsResumedAndTheFinishedTreeStartsAgain) {
    auto* runner = Run(R"({"variables":{"b":"running"},"root":{"type":"sequence","children":[)" +
                       Act("A", "success") + "," + Act("B", R"({"bind":"b"})") + "]}}");
    EXPECT_EQ(runner->Tick(), NodeStatus::Running);
    EXPECT_EQ(runner->Tick(), NodeStatus::Running);
    runner->SetVariable("b", "success");
    EXPECT_EQ(runner->Tick(), NodeStatus::Success);
    // Set back before the fourth update, so that the restarted sequence stops at B again and does
    // not finish a second time.
    runner->SetVariable("b", "running");
    EXPECT_EQ(runner->Tick(), NodeStatus::Running);
    EXPECT_THAT(treeEvents, ElementsAre("wake:A", "wake:B",                                 //
                                        "start:A", "exec:A", "end:A", "start:B", "exec:B",  // 1
                                        "exec:B",           // 2: A is not run again
                                        "exec:B", "end:B",  // 3
                                        "start:A", "exec:A", "end:A", "start:B", "exec:B"));  // 4
}

// Unlike a sequence, a parallel visits its children together, so it has to remember which have
// already succeeded. A succeeds in the first update and is skipped in the next two, while B runs
// in all three.
TEST_F(BehaviourTreeTest, ParallelKeepsSucceededChildrenDoneUntilItFinishes) {
    auto* runner = Run(R"({"variables":{"b":"running"},"root":{"type":"parallel","children":[)" +
                       Act("A", "success") + "," + Act("B", R"({"bind":"b"})") + "]}}");
    runner->Tick();
    runner->Tick();
    runner->SetVariable("b", "success");
    EXPECT_EQ(runner->Tick(), NodeStatus::Success);
    EXPECT_THAT(Events("exec:"), ElementsAre("A", "B", "B", "B"));
}

TEST_F(BehaviourTreeTest, FalseDecoratorKeepsItsBranchFromStarting) {
    auto* runner = Run(R"({"variables":{"f":"false"},"root":{"type":"selector","children":[)" +
                       Flag("D", "f", "none", Act("A", "running")) + "," + Act("B", "success") + "]}}");
    // The false condition counts as a failed child, so the selector moves on to B within the same
    // update.
    EXPECT_EQ(runner->Tick(), NodeStatus::Success);
    EXPECT_THAT(Events("start:"), ElementsAre("B"));
    EXPECT_THAT(Events("exec:"), ElementsAre("B"));
}

// The condition turns false while A, the decorator's own child, is running. "both" includes the
// self half and must act the same, while "none" lets A carry on.
TEST_F(BehaviourTreeTest, SelfAbortEndsTheRunningBranchWhenTheConditionFails) {
    for (const std::string abort : {"self", "both", "none"}) {
        SCOPED_TRACE(abort);
        treeEvents.clear();
        auto* runner = Run(R"({"variables":{"f":"true"},"root":{"type":"selector","children":[)" +
                           Flag("D", "f", abort, Act("A", "running")) + "," + Act("B", "running") + "]}}");
        runner->Tick();
        runner->SetVariable("f", "false");
        // Drops the events of the first update, in which A started; the expectations below cover
        // the second update only.
        treeEvents.clear();
        runner->Tick();
        if (abort == "none") {
            EXPECT_THAT(Events("exec:"), ElementsAre("A"));  // tested only on entry
            EXPECT_THAT(Events("end:"), IsEmpty());
        } else {
            // The condition is tested before the child would run, so A gets no further exec. The
            // child ends before its decorator, and the selector then goes on to B in the same
            // update.
            EXPECT_THAT(treeEvents, ElementsAre("test:D", "end:A", "end:D", "start:B", "exec:B"));
            EXPECT_EQ(runner->RunningAction()->Parameter("label"), "B");
        }
    }
}

// The reverse of the self abort: B, the later child, is running when the condition of the earlier
// branch turns true. "self" has no effect here, because D's own branch is not the one running.
TEST_F(BehaviourTreeTest, LowerPriorityAbortTakesOverFromALaterRunningBranch) {
    for (const std::string abort : {"lowerPriority", "both", "none", "self"}) {
        SCOPED_TRACE(abort);
        treeEvents.clear();
        auto* runner = Run(R"({"variables":{"f":"false"},"root":{"type":"selector","children":[)" +
                           Flag("D", "f", abort, Act("A", "running")) + "," + Act("B", "running") + "]}}");
        runner->Tick();
        // The second update shows that B keeps running for as long as the condition stays false.
        runner->Tick();
        EXPECT_EQ(runner->RunningAction()->Parameter("label"), "B");
        runner->SetVariable("f", "true");
        treeEvents.clear();
        runner->Tick();
        if (abort == "lowerPriority" || abort == "both") {
            // B is ended before A starts, so the two never run at the same time. D is tested once:
            // the check that triggers the takeover also lets the branch in.
            EXPECT_THAT(treeEvents, ElementsAre("test:D", "end:B", "start:A", "exec:A"));
            EXPECT_EQ(runner->RunningAction()->Parameter("label"), "A");
        } else {
            // Without the lower-priority half the selector resumes B and does not look at its
            // earlier child again.
            EXPECT_THAT(Events("exec:"), ElementsAre("B"));
            EXPECT_THAT(Events("end:"), IsEmpty());
        }
    }
}

// The running action is not the decorator's sibling but sits inside it, under a sequence, so the
// abort has to end it through that sequence.
TEST_F(BehaviourTreeTest, LowerPriorityAbortReachesARunningBranchDeepBelowTheSibling) {
    auto* runner = Run(R"({"variables":{"f":"false"},"root":{"type":"selector","children":[)" +
                       Flag("D", "f", "lowerPriority", Act("A", "running")) +
                       R"(,{"type":"sequence","name":"walk","children":[)" + Act("B", "success") + "," +
                       Act("C", "running") + "]}]}}");
    runner->Tick();
    // A path step shows the node's name when it has one, as with "walk", and otherwise its type.
    EXPECT_EQ(runner->RunningPath(), "selector/walk/Act");
    runner->SetVariable("f", "true");
    treeEvents.clear();
    runner->Tick();
    // B ended by itself in the first update, before the log was cleared, so C is the only action
    // left to end.
    EXPECT_THAT(Events("end:"), ElementsAre("C"));
    EXPECT_EQ(runner->RunningPath(), "selector/Flag/Act");
}

}  // namespace

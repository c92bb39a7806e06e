// The state machine: triggers reach the current state only; transitions wait for the next update and
// the first request of a frame wins.
#include <gmock/gmock.h>

#include "engine/core/fsm/StateMachine.h"
#include "engine/core/scene/GameObject.h"
#include "support/Harness.h"

using namespace eng;
using testing::ElementsAre;
using testing_support::EngineTest;
using testing_support::StepFrames;

namespace {
std::vector<std::string> gCalls;

// Logs every callback; a trigger naming a state asks to switch to it.
struct Probe : StateBehaviour {
    std::string tag;
    bool logFrames = false;
    explicit Probe(std::string t, bool frames = false) : tag(std::move(t)), logFrames(frames) {}
    void OnWake() override { gCalls.push_back(tag + ":wake"); }
    void OnBegin() override { gCalls.push_back(tag + ":begin"); }
    void OnUpdate() override {
        if (logFrames) gCalls.push_back(tag + ":update");
    }
    void OnLateUpdate() override {
        if (logFrames) gCalls.push_back(tag + ":late");
    }
    void OnEnd() override { gCalls.push_back(tag + ":end"); }
    void OnTrigger(const std::string& message) override {
        gCalls.push_back(tag + ":trigger " + message);
        if (machine().HasState(message)) Transition(message);
    }
};

class StateMachineTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        gCalls.clear();
        auto* go = GameObject::Create("chara");
        fsm = go->AddComponent<StateMachine>();
        fsm->AddBehaviour<Probe>("Idle", "idle");
        fsm->AddBehaviour<Probe>("Moving", "moving");
        fsm->AddBehaviour<Probe>("Moving", "moving2");
        fsm->AddBehaviour<Probe>("Dead", "dead");
    }
    StateMachine* fsm = nullptr;
};
}  // namespace

TEST_F(StateMachineTest, StartsInTheFirstStateOnItsFirstUpdate) {
    EXPECT_EQ(fsm->CurrentStateName(), "");
    StepFrames(1);
    EXPECT_EQ(fsm->CurrentStateName(), "Idle");
    EXPECT_THAT(gCalls, ElementsAre("idle:wake", "idle:begin"));
}

TEST_F(StateMachineTest, SetStartStateChoosesWhereItBegins) {
    fsm->SetStartState("Dead");
    fsm->SetStartState("Nowhere");  // an error line, the choice stays
    StepFrames(1);
    EXPECT_TRUE(fsm->IsState("Dead"));
    EXPECT_EQ(Log::ErrorLines().size(), 1u);
}

TEST_F(StateMachineTest, TriggerReachesOnlyTheCurrentStatesBehaviours) {
    StepFrames(1);
    gCalls.clear();
    fsm->SendTrigger("Dead");  // Idle asks for Dead, which waits for the next update
    EXPECT_TRUE(fsm->IsState("Idle"));
    fsm->SendTrigger("Moving");  // still Idle's, and too late to win
    EXPECT_THAT(gCalls, ElementsAre("idle:trigger Dead", "idle:trigger Moving"));
    StepFrames(1);
    EXPECT_TRUE(fsm->IsState("Dead"));

    gCalls.clear();
    fsm->Transition("Moving");
    StepFrames(1);
    gCalls.clear();
    fsm->SendTrigger("Attacking");
    EXPECT_THAT(gCalls, ElementsAre("moving:trigger Attacking", "moving2:trigger Attacking"));
}

TEST_F(StateMachineTest, TransitionTakesEffectOnTheNextUpdateAndTheFirstRequestWins) {
    fsm->AddBehaviour<Probe>("Moving", "frames", true);
    StepFrames(1);
    gCalls.clear();
    EXPECT_TRUE(fsm->Transition("Moving"));
    EXPECT_FALSE(fsm->Transition("Dead"));
    EXPECT_TRUE(fsm->IsState("Idle"));
    EXPECT_TRUE(fsm->HasPendingTransition());
    StepFrames(1);
    EXPECT_TRUE(fsm->IsState("Moving"));
    EXPECT_FALSE(fsm->HasPendingTransition());
    // The old state ends, the new one wakes and begins, then runs its frame callbacks that same frame.
    EXPECT_THAT(gCalls,
                ElementsAre("idle:end", "moving:wake", "moving:begin", "moving2:wake", "moving2:begin",
                            "frames:wake", "frames:begin", "frames:update", "frames:late"));

    // Once applied, a new request is accepted again; wake runs only on the first entry.
    gCalls.clear();
    fsm->Transition("Idle");
    StepFrames(1);
    fsm->Transition("Moving");
    StepFrames(1);
    EXPECT_THAT(gCalls,
                ElementsAre("moving:end", "moving2:end", "frames:end", "idle:begin", "idle:end",
                            "moving:begin", "moving2:begin", "frames:begin", "frames:update", "frames:late"));
}

TEST_F(StateMachineTest, RequestMadeDuringTheUpdateWaitsForTheNextFrame) {
    struct Timer : StateBehaviour {
        int frames = 0;
        void OnBegin() override { frames = 0; }
        void OnUpdate() override {
            if (++frames == 2) Transition("Idle");
        }
    };
    fsm->AddBehaviour<Timer>("Moving");
    StepFrames(1);
    fsm->Transition("Moving");
    StepFrames(2);  // begins and counts 1, then counts 2 and asks for Idle
    EXPECT_TRUE(fsm->IsState("Moving"));
    StepFrames(1);
    EXPECT_TRUE(fsm->IsState("Idle"));
}

TEST_F(StateMachineTest, UnknownStateIsAnErrorAndChangesNothing) {
    StepFrames(1);
    EXPECT_FALSE(fsm->Transition("Flying"));
    EXPECT_FALSE(fsm->HasPendingTransition());
    ASSERT_EQ(Log::ErrorLines().size(), 1u);
    EXPECT_THAT(Log::ErrorLines()[0], testing::HasSubstr("\"Flying\""));
    EXPECT_TRUE(fsm->Transition("Moving"));  // the failed request did not block a real one
}

TEST_F(StateMachineTest, TriggerBeforeTheFirstUpdateStartsTheMachine) {
    fsm->SendTrigger("Moving");
    EXPECT_THAT(gCalls, ElementsAre("idle:wake", "idle:begin", "idle:trigger Moving"));
    StepFrames(1);
    EXPECT_TRUE(fsm->IsState("Moving"));
}

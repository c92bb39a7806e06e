// The enemy tree nodes: the conditions' tests, back-to-stage steering, and the shipped trees playing.
#include <gmock/gmock.h>

#include "chara/bt/EnemyBackToStageAction.h"
#include "engine/core/base/Random.h"
#include "support/EnemyFixture.h"

using namespace Skirmora;
using testing_support::EnemyTest;
using testing_support::StepFrames;
using testing_support::TestChara;
using GameState = MainGameModel::GameState;

namespace {
class EnemyNodes : public EnemyTest {
protected:
    // The trees' waits and walks draw from the one generator: each test starts it from the state a fresh
    // run has, whatever ran before.
    void SetUp() override {
        eng::Random::Seed(1);
        EnemyTest::SetUp();
    }
    // The decorator of `condition` guards an action that holds the tree; the fallback succeeds at once.
    static std::string Guarded(const std::string& condition) {
        return R"({"variables": {"state": "Moving"}, "root": {"type": "selector", "children": [)" +
               condition + R"(, {"type": "EnemyIdleAction", "name": "idle"}]}})";
    }
    // Whether one update of the tree enters the guarded branch.
    static bool Holds(EnemyController* enemy) {
        eng::BehaviourTreeRunner* runner = Runner(enemy);
        runner->Stop();
        runner->Tick();
        const eng::ActionNode* running = runner->RunningAction();
        return running && running->Name() == "held";
    }
    EnemyController* Moving(const std::string& tree, eng::Vec3 at = {0, 0, 0}) {
        EnemyController* enemy = SpawnEnemy(2, at, tree);
        StartMatch({1, 2});
        enemy->StartBattle();
        StepFrames(1);
        EXPECT_TRUE(enemy->IsMoving());
        return enemy;
    }
    bool StepUntil(const std::function<bool()>& done, int frames) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            StepFrames(1);
        }
        return done();
    }
    // An enemy from a shipped template and tree, standing at the origin.
    EnemyController* Shipped(const std::string& level) {
        auto values = EnemyTemplate::Parse(EnemyTest::Shipped("enemy/" + level + ".json"), level);
        EnemyController* enemy = values->Instantiate(
            nullptr, eng::BehaviourTree::Parse(EnemyTest::Shipped("ai/" + level + ".json"), level));
        NoGravity(enemy->gameObject());
        enemy->masterDataManager = &*master;
        auto task = enemy->Initialize(2, EnemyAi::Normal, nullptr, &globalBulletHolder->transform());
        for (int i = 0; i < 5 && !task.IsCompleted(); ++i) StepFrames(1);
        task.Result();
        return enemy;
    }
};

const char* HELD = R"("child": {"type": "EnemyAttackedAction", "name": "held"})";
}  // namespace

TEST_F(EnemyNodes, StateConditionHoldsOnlyInGameAndInTheNamedState) {
    EnemyController* enemy = Moving(Guarded(std::string(R"({"type": "EnemyStateDecorator",
        "parameters": {"stateName": {"bind": "state"}}, )") +
                                            HELD + "}"));
    for (GameState state :
         {GameState::Title, GameState::ReadyToStart, GameState::InGame, GameState::Result}) {
        for (const char* stateName : {"Idle", "Moving", "Attacking", "Damaged", "Dead"}) {
            SCOPED_TRACE(std::string(MainGameModel::GameStateName(state)) + " " + stateName);
            MainGameModel::Instance()->SetGameState(state);
            Runner(enemy)->SetVariable("state", stateName);
            EXPECT_EQ(Holds(enemy), state == GameState::InGame && std::string(stateName) == "Moving");
        }
    }
}

TEST_F(EnemyNodes, DeadConditionNeedsARecordThatIsNotAlive) {
    EnemyController* enemy =
        SpawnEnemy(2, {0, 0, 0}, Guarded(std::string(R"({"type": "EnemyDeadDecorator", )") + HELD + "}"));
    EXPECT_FALSE(Holds(enemy)) << "no record yet";
    StartMatch({2});
    EXPECT_FALSE(Holds(enemy)) << "alive";
    enemy->InGameCharaData()->SetAlive(false);
    EXPECT_TRUE(Holds(enemy));
    // Not tied to the match state: a dead enemy stays held on the result screen too.
    MainGameModel::Instance()->SetGameState(GameState::Result);
    EXPECT_TRUE(Holds(enemy));
}

TEST_F(EnemyNodes, DetectConditionNeedsATargetAndABulletChargedAboveOne) {
    EnemyController* enemy =
        Moving(Guarded(std::string(R"({"type": "EnemyDetectCharaDecorator", )") + HELD + "}"));
    BulletController* bullet = enemy->HeldBullet();
    ASSERT_NE(bullet, nullptr);
    bullet->ChargeBullet(45.0f);  // one frame's worth: +1.5
    ASSERT_GT(bullet->ChargingPower(), 1.0f);
    EXPECT_FALSE(Holds(enemy)) << "charged, nobody in the area";

    TestChara* visitor = Spawn(3, {1, 0, 0});
    NoGravity(visitor->gameObject());
    StepFrames(2);
    ASSERT_EQ(enemy->DetectingCount(), 1);
    EXPECT_TRUE(Holds(enemy));

    enemy->ShootBullet();
    StepFrames(1);
    EXPECT_FALSE(Holds(enemy)) << "no bullet held";
}

TEST_F(EnemyNodes, BackToStageDoesNothingWhileThereIsGroundBelow) {
    EnemyController* enemy = SpawnEnemy(2, {0, 3, 0}, R"({"root": {"type": "EnemyBackToStageAction"}})");
    Tile({0, 0, 0});
    StepFrames(1);
    enemy->SetMovableWhenDamaged();
    eng::BehaviourTreeRunner* runner = Runner(enemy);
    for (int i = 0; i < 10; ++i) runner->Tick();
    EXPECT_EQ(enemy->transform().position(), eng::Vec3(0, 3, 0));
    auto* action = dynamic_cast<EnemyBackToStageAction*>(runner->RunningAction());
    ASSERT_NE(action, nullptr) << "it never finishes by itself";
    EXPECT_FALSE(action->IsBackToStagePosSet());
}

TEST_F(EnemyNodes, BackToStageSteersPastTheEdgeTowardsAPointFoundOncePerEntry) {
    struct Case {
        const char* name;
        bool tile;
        eng::Vec3 expected;
    };
    // From (4, 3, 0) the first probe over the 2 x 2 tile at the origin is the 180-degree one.
    for (const Case& c :
         {Case{"ground found", true, {1, 0, 0}}, Case{"none found: the origin", false, {0, 0, 0}}}) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        EnemyController* enemy = SpawnEnemy(2, {4, 3, 0}, R"({"root": {"type": "EnemyBackToStageAction"}})");
        if (c.tile) Tile({0, 0, 0});
        StepFrames(1);
        eng::BehaviourTreeRunner* runner = Runner(enemy);
        runner->Tick();
        EXPECT_EQ(enemy->transform().position(), eng::Vec3(4, 3, 0)) << "stiff";

        enemy->SetMovableWhenDamaged();
        const float before = glm::distance(enemy->transform().position(), c.expected);
        for (int i = 0; i < 40; ++i) runner->Tick();
        EXPECT_NEAR(glm::distance(enemy->BackToStagePos(), c.expected), 0.0f, 1e-3f);
        EXPECT_LT(glm::distance(enemy->transform().position(), c.expected), before);

        // Moved elsewhere in the same entry, the point stays; a new entry looks again.
        enemy->transform().SetPosition({-4, 3, 0});
        StepFrames(1);
        runner->Tick();
        EXPECT_NEAR(glm::distance(enemy->BackToStagePos(), c.expected), 0.0f, 1e-3f);
        runner->Stop();
        enemy->transform().SetPosition({-4, 3, 0});
        runner->Tick();
        const eng::Vec3 fromLeft = c.tile ? eng::Vec3(-1, 0, 0) : c.expected;
        EXPECT_NEAR(glm::distance(enemy->BackToStagePos(), fromLeft), 0.0f, 1e-3f);
    }
}

TEST_F(EnemyNodes, ShippedTreesWalkChaseShootRecoverAndRestByLevel) {
    struct Case {
        const char* level;
        const char* whenDamaged;
    };
    for (const Case& c :
         {Case{"Weak", "stunned"}, Case{"Normal", "stunned"}, Case{"Strong", "back_to_stage"}}) {
        SCOPED_TRACE(c.level);
        TearDown();
        SetUp();
        WideTile({0, 0, 0}, 40);
        EnemyController* enemy = Shipped(c.level);
        TestChara* visitor = Spawn(3, {0, 0, 4});
        NoGravity(visitor->gameObject());
        auto& trace = CaptureTrace("ai_branch");
        StartMatch({2, 3});
        enemy->StartBattle();
        auto branches = [&] {
            std::vector<std::string> out;
            for (const auto& line : trace)
                if (line["id"] == 2) out.push_back(line["branch"]);
            return out;
        };
        // Whether `branch` was entered, after the first entry of `after` when one is named: a weak enemy
        // may also shoot while it walks at random, before any chase.
        auto entered = [&](const std::string& branch, const std::string& after = "") {
            const auto seen = branches();
            auto from = after.empty() ? seen.begin() : std::find(seen.begin(), seen.end(), after);
            return from != seen.end() && std::find(from, seen.end(), branch) != seen.end();
        };
        ASSERT_TRUE(StepUntil([&] { return entered("random_walk"); }, 10));
        // Walking charges the bullet; once above 1.0 the visitor in the area is chased and shot at.
        ASSERT_TRUE(StepUntil([&] { return entered("chase"); }, 300));
        ASSERT_TRUE(StepUntil([&] { return entered("attacking", "chase"); }, 300));
        const auto seen = branches();
        for (size_t i = 1; i < seen.size(); ++i) EXPECT_NE(seen[i], seen[i - 1]) << "only changes are traced";

        enemy->GetDamage(3, enemy->transform().position() + eng::Vec3(0, 0, -1), 1.0f, nullptr);
        ASSERT_TRUE(StepUntil([&] { return entered(c.whenDamaged); }, 10));
        MainGameModel::Instance()->SetGameState(GameState::Result);
        ASSERT_TRUE(StepUntil([&] { return branches().back() == "idle"; }, 10));
    }
}

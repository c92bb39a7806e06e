// The computer character's primitives: the target list, walking and attacking, the ground probes, death.
#include <gmock/gmock.h>

#include "support/EnemyFixture.h"

using namespace Skirmora;
using testing_support::EnemyTest;
using testing_support::StepFrames;
using testing_support::TestChara;

namespace {
class Enemy : public EnemyTest {
protected:
    // Gravity is switched off so that a visitor stays exactly where the test puts it. Without
    // ground under it, it would otherwise fall and could drop out of the detection area by itself.
    TestChara* Visitor(int id, eng::Vec3 at) {
        TestChara* chara = Spawn(id, at);
        NoGravity(chara->gameObject());
        return chara;
    }
    // Turns the list into plain object pointers in the same order, so that a matcher can compare
    // both identity and sequence.
    static std::vector<eng::GameObject*> Targets(const EnemyController* enemy) {
        std::vector<eng::GameObject*> out;
        for (const auto& t : enemy->TargetCharaTrList()) out.push_back(t.get());
        return out;
    }
};
}  // namespace

TEST_F(Enemy, TargetsAreListedInOrderOfEntryAndOneThatComesBackGoesLast) {
    // Both visitors start 20 units away, outside the detection area, so the list is empty at first
    // and each entry is caused by a move below.
    EnemyController* enemy = SpawnEnemy(2, {0, 0, 0});
    TestChara* a = Visitor(3, {20, 0, 0});
    TestChara* b = Visitor(4, {-20, 0, 0});
    StepFrames(2);
    EXPECT_FALSE(enemy->IsTargetInArea());

    // The two visitors enter in separate rounds, which leaves no doubt about the order. Each move
    // gets two frames before the list is read.
    a->transform().SetPosition({1, 0, 0});
    StepFrames(2);
    b->transform().SetPosition({-1, 0, 0});
    StepFrames(2);
    EXPECT_THAT(Targets(enemy), testing::ElementsAre(&a->gameObject(), &b->gameObject()));
    EXPECT_EQ(enemy->TargetCharaTr(), &a->transform());

    // Leaving removes a from the front, so b moves up. When a returns it is appended rather than
    // put back, and the current target, the first in the list, stays b.
    a->transform().SetPosition({20, 0, 0});
    StepFrames(2);
    EXPECT_THAT(Targets(enemy), testing::ElementsAre(&b->gameObject()));
    a->transform().SetPosition({0, 0, 1});
    StepFrames(2);
    EXPECT_THAT(Targets(enemy), testing::ElementsAre(&b->gameObject(), &a->gameObject()));
    EXPECT_EQ(enemy->DetectingCount(), 2);
    EXPECT_EQ(enemy->TargetCharaTr(), &b->transform());

    // Objects not tagged as characters (tiles, bullets) are not targets.
    Tile({0, 0, 0});
    StepFrames(2);
    EXPECT_EQ(enemy->DetectingCount(), 2);
}

TEST_F(Enemy, AttacksWhenTheStepEndsCloserThanTheAttackDistanceAndDrawsANewOne) {
    struct Case {
        // A step covers 4 / 30 = 0.133 units, and the distance left after it decides. From 3.5 it
        // leaves 3.367 and from 3.8 it leaves 3.667, both under 3.7, so the enemy attacks. From
        // 4.0 it leaves 3.867, which is too far. The last case is close enough but does not ask
        // for a shot.
        float targetAhead;
        bool isShoot;
        bool attacks;
    };
    // One step is 4 units/s for 1/30 s; the attack distance is 3.7.
    for (const Case& c : {Case{3.5f, true, true}, Case{3.8f, true, true}, Case{4.0f, true, false},
                          Case{3.5f, false, false}}) {
        SCOPED_TRACE(std::to_string(c.targetAhead) + (c.isShoot ? " shooting" : " walking"));
        // The framework has already called SetUp for the test, so every round first tears that
        // world down and builds a new one. No enemy, match or trace is carried from one case to
        // the next.
        TearDown();
        SetUp();
        EnemyController* enemy = SpawnEnemy(2, {0, 0, 0});
        StartMatch({2});
        enemy->StartBattle();
        StepFrames(1);
        // An attack needs a moving enemy that holds a bullet. If either were missing, the cases
        // that expect no shot would pass for the wrong reason.
        ASSERT_TRUE(enemy->IsMoving());
        ASSERT_TRUE(enemy->IsBulletValid());
        // A known distance replaces the one the enemy had, so the outcome of each case can be
        // worked out beforehand.
        enemy->SetDistanceToTarget(3.7f);
        auto& shots = CaptureTrace("shot");

        enemy->Move({0, 0, c.targetAhead}, c.isShoot);
        // The state changes at the machine's next update, which fires the held bullet.
        StepFrames(1);
        EXPECT_EQ(enemy->IsAttacking(), c.attacks);
        EXPECT_EQ(shots.size(), c.attacks ? 1u : 0u);
        if (c.attacks) {
            // Attacking draws a new distance from 3 to 4. The test relies on the draw not landing
            // on 3.7 again. Without an attack the old value must remain untouched.
            EXPECT_NE(enemy->DistanceToTarget(), 3.7f);
            EXPECT_GE(enemy->DistanceToTarget(), 3.0f);
            EXPECT_LE(enemy->DistanceToTarget(), 4.0f);
        } else {
            EXPECT_EQ(enemy->DistanceToTarget(), 3.7f);
        }
    }
}

TEST_F(Enemy, WalksWhereItFacesWhileTurningTowardsTheTargetAndCharges) {
    EnemyController* enemy = SpawnEnemy(2, {0, 0, 0});
    StartMatch({2});
    enemy->StartBattle();
    StepFrames(1);
    BulletController* bullet = enemy->HeldBullet();
    ASSERT_NE(bullet, nullptr);
    const float chargeBefore = bullet->ChargingPower();

    // Facing +z, the target lies along +x: one step turns 15 % of the way and walks the new facing.
    enemy->Move({10, 0, 0}, false);
    const eng::Vec3 forward = enemy->transform().forward();
    // With x as the first argument the angle runs from +z towards +x, so 0 is the starting
    // direction and 90 is the target. One step turns 15 % of 90, or 13.5 degrees, which lies
    // within the two bounds.
    const float heading = glm::degrees(std::atan2(forward.x, forward.z));
    EXPECT_GT(heading, 10.0f);
    EXPECT_LT(heading, 16.0f);
    const eng::Vec3 moved = enemy->transform().position();
    // The enemy started at the origin, so its position is also the path it walked. Had it walked
    // along its old facing, the dot product below would be cos 13.5 = 0.972 and the check would
    // fail.
    EXPECT_NEAR(glm::length(moved), 4.0f / 30.0f, 1e-4f);
    EXPECT_NEAR(glm::dot(glm::normalize(moved), forward), 1.0f, 1e-4f);
    EXPECT_GT(bullet->ChargingPower(), chargeBefore);
    auto* animator = enemy->gameObject().GetComponentInChildren<eng::Animator>();
    EXPECT_NEAR(animator->GetFloat("Speed"), 4.0f, 1e-4f);

    // Each step leaves 85 % of the remaining angle, so after 60 steps almost nothing is left. The
    // enemy walks at most 8 units meanwhile, and with the target 1000 units off this hardly shifts
    // the direction to it.
    for (int i = 0; i < 60; ++i) enemy->Move({1000, 0, 0}, false);
    EXPECT_NEAR(glm::degrees(std::atan2(enemy->transform().forward().x, enemy->transform().forward().z)),
                90.0f, 0.5f);
}

TEST_F(Enemy, BackToStagePosIsTheFirstProbeInTurnThatFindsGround) {
    // The x and z offset of a point 3 units away on the diagonal.
    const float d = 3.0f * std::sqrt(0.5f);  // 2.121
    struct Case {
        const char* name;
        // Angles count from +x towards +z: 45 degrees is (d, d), 90 is (0, 3), 180 is (-3, 0) and
        // 270 is (0, -3). Where a case has two tiles, the one with the larger angle is listed
        // first, so creation order cannot pass for probe order.
        std::vector<eng::Vec3> tiles;  // centres, relative to the enemy
        eng::Vec3 expected;            // relative in x and z; y is always 0
        bool found;
    };
    for (const Case& c : {Case{"only 45 degrees", {{d, 0, d}}, {d, 0, d}, true},
                          Case{"90 and 45 degrees", {{0, 0, 3}, {d, 0, d}}, {d, 0, d}, true},
                          Case{"180 and 270 degrees", {{0, 0, -3}, {-3, 0, 0}}, {-3, 0, 0}, true},
                          Case{"none", {}, {}, false}}) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // A start away from the origin and above the ground shows up a result that is left
        // relative to the enemy or that takes over its height.
        const eng::Vec3 at{10, 4, -6};
        EnemyController* enemy = SpawnEnemy(2, at);
        for (const eng::Vec3& tile : c.tiles) Tile({at.x + tile.x, 0, at.z + tile.z});
        StepFrames(1);
        EXPECT_FALSE(enemy->IsAboveGround());
        enemy->SetBackToStagePos();
        // A found point is in world coordinates: the 45 degree case expects x = 10 + 2.121 and z =
        // -6 + 2.121. When no probe finds ground the result is the world origin, not the enemy's
        // position.
        const eng::Vec3 expected =
            c.found ? eng::Vec3(at.x + c.expected.x, 0, at.z + c.expected.z) : eng::Vec3(0);
        EXPECT_NEAR(enemy->BackToStagePos().x, expected.x, 1e-3f);
        EXPECT_EQ(enemy->BackToStagePos().y, 0.0f);
        EXPECT_NEAR(enemy->BackToStagePos().z, expected.z, 1e-3f);
    }
}

TEST_F(Enemy, GroundBelowCountsWithinTenUnitsOnTheFieldLayerOnly) {
    EnemyController* enemy = SpawnEnemy(2, {0, 5, 0});
    WideTile({0, 0, 0}, 4);
    eng::GameObject* otherLayer = WideTile({0, 0, 20}, 4);
    // This tile has the same shape as the first and lies just as far below the enemy, but on
    // another layer, so only the layer can make the probe miss it.
    otherLayer->SetLayer(0);
    StepFrames(1);
    EXPECT_TRUE(enemy->IsAboveGround());
    // Each position fails for one reason: 11 units up is out of range, x = 8 is past the edge of
    // the tile, and z = 20 is above the tile on the other layer.
    for (const eng::Vec3& at : {eng::Vec3(0, 11, 0), eng::Vec3(8, 5, 0), eng::Vec3(0, 5, 20)}) {
        enemy->transform().SetPosition(at);
        StepFrames(1);
        EXPECT_FALSE(enemy->IsAboveGround()) << at.x << "," << at.y << "," << at.z;
    }
}

TEST_F(Enemy, RandomMovePosIsSearchedOnlyInGameAndKeepsTheHeight) {
    EnemyController* enemy = SpawnEnemy(2, {0, 0.3f, 0});
    WideTile({0, 0, 0}, 30);
    StepFrames(1);
    // Before the match starts the search ends within the call and leaves the position at zero.
    auto outside = enemy->SetRandomMovePos();
    EXPECT_TRUE(outside.IsCompleted());
    EXPECT_EQ(enemy->RandomMovePos(), eng::Vec3(0));

    StartMatch({2});
    for (int i = 0; i < 5; ++i) {
        auto search = enemy->SetRandomMovePos();
        // No frame is stepped here: with ground all around, the first try succeeds and the search
        // finishes inside the call.
        ASSERT_TRUE(search.IsCompleted());
        const eng::Vec3 pos = enemy->RandomMovePos();
        // The point takes the enemy's height of 0.3, not the ground's 0, and lies at most 5 units
        // away on the plane.
        EXPECT_EQ(pos.y, 0.3f);
        EXPECT_LE(std::hypot(pos.x, pos.z), 5.0f);
    }
    // The height counts: straight above the point, 1.5 units up, is not close.
    enemy->transform().SetPosition(enemy->RandomMovePos() + eng::Vec3(0, 1.5f, 0));
    EXPECT_FALSE(enemy->IsCloseToRandomPos());
    // This offset is about 0.71 units long and counts as close, while the 1.5 units above did not.
    enemy->transform().SetPosition(enemy->RandomMovePos() + eng::Vec3(0.5f, 0, 0.5f));
    EXPECT_TRUE(enemy->IsCloseToRandomPos());
}

TEST_F(Enemy, RandomMovePosSearchTriesEveryFrameUntilGroundAndStopsWithTheMatch) {
    EnemyController* enemy = SpawnEnemy(2, {0, 0, 0});
    StartMatch({2});
    auto search = enemy->SetRandomMovePos();
    StepFrames(3);
    EXPECT_FALSE(search.IsCompleted());
    // There is no ground at all, so only the end of the match can finish the search. The position
    // then keeps its initial zero.
    MainGameModel::Instance()->SetGameState(MainGameModel::GameState::Result);
    StepFrames(1);
    EXPECT_TRUE(search.IsCompleted());
    EXPECT_EQ(enemy->RandomMovePos(), eng::Vec3(0));
}

TEST_F(Enemy, ADeadEnemyStopsSearchingForARandomMovePos) {
    EnemyController* enemy = SpawnEnemy(2, {0, 0, 0});
    StartMatch({1, 2});
    auto search = enemy->SetRandomMovePos();
    StepFrames(2);
    EXPECT_FALSE(search.IsCompleted());
    // Here the test leaves the match state alone and only kills the enemy, which must end the
    // search by the next frame.
    enemy->Die();
    StepFrames(1);
    EXPECT_TRUE(search.IsCompleted());
    EXPECT_EQ(enemy->RandomMovePos(), eng::Vec3(0));
}

TEST_F(Enemy, ANewRandomMovePosSearchEndsTheOneStillRunning) {
    EnemyController* enemy = SpawnEnemy(2, {0, 0, 0});
    StartMatch({2});
    auto first = enemy->SetRandomMovePos();
    StepFrames(2);
    auto second = enemy->SetRandomMovePos();
    // The older search gets one frame to end, while the newer one goes on because there is still
    // no ground.
    StepFrames(1);
    EXPECT_TRUE(first.IsCompleted());
    EXPECT_FALSE(second.IsCompleted());
    // The newest one still finds ground once there is some.
    WideTile({0, 0, 0}, 30);
    StepFrames(3);
    EXPECT_TRUE(second.IsCompleted());
    EXPECT_NEAR(enemy->RandomMovePos().y, 0.0f, 1e-5f);
    EXPECT_LE(std::hypot(enemy->RandomMovePos().x, enemy->RandomMovePos().z), 5.0f);
    // Zero is also what a search without success leaves behind, so this check tells a found point
    // from an unset one.
    EXPECT_NE(enemy->RandomMovePos(), eng::Vec3(0));
}

TEST_F(Enemy, DyingHidesTheModelAndMarksTheRecordOnce) {
    EnemyController* enemy = SpawnEnemy(2, {0, 0, 0});
    StartMatch({1, 2});
    enemy->StartBattle();
    StepFrames(1);
    auto& deaths = CaptureTrace("chara_died");
    enemy->Die();
    // The second call must change nothing: the dead count stays at 1 and a single trace entry is
    // written.
    enemy->Die();
    StepFrames(1);
    EXPECT_TRUE(enemy->IsDead());
    EXPECT_FALSE(enemy->InGameCharaData()->IsAlive());
    EXPECT_EQ(MainGameModel::Instance()->DeadCharaCount(), 1);
    EXPECT_EQ(deaths.size(), 1u);
    // Without a child the loop below would check nothing and still pass.
    ASSERT_FALSE(enemy->charaHolderTr->transform().children().empty());
    for (eng::Transform* model : enemy->charaHolderTr->transform().children())
        EXPECT_FALSE(model->gameObject().activeSelf());
    // Only the models under the holder are switched off. The enemy's own object stays active.
    EXPECT_TRUE(enemy->gameObject().activeSelf());
}

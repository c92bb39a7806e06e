// The player: the chosen character with its fallback, firing only above a charge of 1.0, lifting in the
// states that ignore attacks, turning and running by the step, and the end of the match on death.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/base/Time.h"
#include "support/PlayerFixture.h"

using namespace Skirmora;
using testing_support::PlayerTest;
using testing_support::StepFrames;

namespace {

// Loads the player, then runs it through its calls and compares what they leave in the player, its
// held bullet, the animator, the trace and the match model. Effects of Move are read straight
// after the call, while a state change asked for by Stop or GetDamage is checked after one more
// frame. The helper here measures the turn left between two rotations: the absolute dot counts a
// quaternion and its negative as the same rotation, and the cap at 1 keeps rounding from handing
// acos a value outside its range.
float AngleBetween(const eng::Quat& a, const eng::Quat& b) {
    return 2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(a, b))));
}

TEST_F(PlayerTest, LoadsTheChosenCharaOrCharaOneForAnIdWithoutARow) {
    struct Case {
        int saved;
        int loaded;
        const char* resource;
    };
    // The cases share one fixture, so each later pass initialises again over the one before.
    for (const Case& c :
         {Case{2, 2, "Chara/Faceless"}, Case{99, 1, "Chara/Test"}, Case{1, 1, "Chara/Test"}}) {
        SCOPED_TRACE(c.saved);
        ChooseChara(c.saved);
        InitializeAll();
        EXPECT_EQ(player->CharaMaster().Id(), c.loaded);
        EXPECT_TRUE(ResourceLoader::Instance()->IsLoaded(c.resource));
        // The id in the match stays 1 whichever row was loaded: with row 2 chosen,
        // CharaMaster().Id() is 2 and CharaId() is still 1.
        EXPECT_EQ(player->CharaId(), 1);
        const eng::Vec3 start = fieldManager->FieldController()->PlayerStartPointTr()->position();
        EXPECT_FLOAT_EQ(player->transform().position().x, start.x);
        EXPECT_FLOAT_EQ(player->transform().position().z, start.z);
    }
}

TEST_F(PlayerTest, NoRowForTheChoiceNorForCharaOneFailsTheLoad) {
    // The chara table has a header and no rows, so row 1 cannot serve as the fallback either. The
    // field table keeps its row, which leaves the player as the part that fails.
    master = MasterDataManager(
        MasterTableLoader::Parse<CharaMaster>(
            "id,name,charaResourceName,bulletResourceName,unlockCondition,unlockConditionCount,moveSpeed,"
            "vitality,chargeSpeed,bulletSpeed,bulletPower,bodyColor,bulletColor,accessory\n",
            "c.csv"),
        MasterTableLoader::Parse<CharaNameMaster>("name\n", "n.csv"),
        MasterTableLoader::Parse<FieldMaster>("id,name,resourceName\n1,Pair,Field/Pair\n", "f.csv"));
    auto field = fieldManager->Initialize();
    Await(field);
    auto load = playerManager->Initialize(fieldManager);
    // No frame is stepped here: the load has to be over when Initialize returns, and its error
    // stays in the task until Result() throws it.
    ASSERT_TRUE(load.IsCompleted());
    EXPECT_THROW(load.Result(), std::runtime_error);
    EXPECT_EQ(MainGameModel::Instance()->AllCharaCount(), 0);
}

TEST_F(PlayerTest, LiftingFiresOnlyAChargeAboveOne) {
    auto& shots = CaptureTrace("shot");
    StartRunning();
    // After a frame of 0.25 s the charges below are exact: 0.5 + 0.25 x 2 = 1.0.
    StepFrames(1, 0.25f);
    auto* animator = player->gameObject().GetComponentInChildren<eng::Animator>();
    BulletController* bullet = player->HeldBullet();
    ASSERT_NE(bullet, nullptr);
    // The first charge lifts a fresh bullet to the floor of 0.5.
    bullet->ChargeBullet(2.0f);
    ASSERT_EQ(bullet->ChargingPower(), 0.5f);
    bullet->ChargeBullet(2.0f);
    ASSERT_EQ(bullet->ChargingPower(), 1.0f);
    // Raised by hand, so that the 0 read below shows that Stop() wrote it.
    animator->SetFloat("Speed", 1.0f);
    player->Stop();
    EXPECT_EQ(SpeedParameter(), 0.0f);
    // The frame gives a wrongly requested attack the chance to take effect; at exactly 1.0 the
    // player keeps moving with the same bullet.
    StepFrames(1);
    EXPECT_TRUE(player->IsMoving());
    EXPECT_EQ(player->HeldBullet(), bullet);
    EXPECT_TRUE(shots.empty());

    // A charge adds its speed times the frame's length, so dividing by that length adds 0.01
    // whatever the frame: 1.0 becomes 1.01, just past the limit.
    bullet->ChargeBullet(0.01f / eng::Time::deltaTime());
    ASSERT_NEAR(bullet->ChargingPower(), 1.01f, 1e-6f);
    animator->SetFloat("Speed", 1.0f);
    player->Stop();
    EXPECT_EQ(SpeedParameter(), 0.0f);
    StepFrames(1);
    EXPECT_TRUE(player->IsAttacking());
    EXPECT_EQ(player->HeldBullet(), nullptr);
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0]["shooter"], 1);
    EXPECT_NEAR(shots[0]["power"].get<float>(), 1.01f, 1e-6f);
}

TEST_F(PlayerTest, LiftingWhileIdleOrDamagedOnlyStopsTheRunAnimation) {
    InitializeAll();
    // StartBattle() is held back until the second half, which keeps the player idle for the first.
    StartMatch({1});
    auto* animator = player->gameObject().GetComponentInChildren<eng::Animator>();
    animator->SetFloat("Speed", 1.0f);
    player->Stop();
    StepFrames(1);
    EXPECT_TRUE(player->IsIdle());
    EXPECT_EQ(SpeedParameter(), 0.0f);

    playerManager->StartBattle();
    StepFrames(1);
    player->GetDamage(2, player->transform().position() + eng::Vec3(0, 0, -1), 1.0f, nullptr);
    StepFrames(1);
    ASSERT_TRUE(player->IsDamaged());
    // Raised again because the first Stop() already brought it to 0, and the last check would
    // otherwise prove nothing.
    animator->SetFloat("Speed", 1.0f);
    player->Stop();
    StepFrames(1);
    EXPECT_TRUE(player->IsDamaged());
    EXPECT_EQ(SpeedParameter(), 0.0f);
}

TEST_F(PlayerTest, StandingStillTurnsAboutFifteenPercentOfTheRestPerStep) {
    StartRunning();
    const eng::Vec3 before = player->transform().position();
    const float charge = player->HeldBullet()->ChargingPower();
    const eng::Quat goal = eng::QuatFromEulerDegrees(0, 90, 0);
    float rest = AngleBetween(player->transform().rotation(), goal);
    ASSERT_NEAR(rest, glm::radians(90.0f), 1e-3f);
    for (int step = 0; step < 10; ++step) {
        // A second argument of 0 turns without running. Each call leaves about 0.85 of the
        // remaining angle: 90 degrees become about 76.5, then 65, and after ten steps about 18 are
        // left.
        player->Move(90.0f, 0.0f);
        const float now = AngleBetween(player->transform().rotation(), goal);
        EXPECT_GT(now / rest, 0.84f) << step;
        EXPECT_LT(now / rest, 0.87f) << step;
        rest = now;
    }
    // Turned towards +x (90 degrees), not away from it, and neither ran nor charged.
    EXPECT_GT(player->transform().forward().x, 0.7f);
    EXPECT_FLOAT_EQ(player->transform().position().x, before.x);
    EXPECT_FLOAT_EQ(player->transform().position().z, before.z);
    EXPECT_EQ(player->HeldBullet()->ChargingPower(), charge);
    EXPECT_EQ(SpeedParameter(), 0.0f);
}

TEST_F(PlayerTest, ARunningStepMovesAlongTheTurnedForwardAndCharges) {
    StartRunning();
    // Already facing the swipe, so the step goes straight along +z.
    const eng::Vec3 before = player->transform().position();
    const float charge = player->HeldBullet()->ChargingPower();
    player->Move(0.0f, 0.02f);
    const eng::Vec3 after = player->transform().position();
    // A speed of 4 over a step of 0.02 gives 0.08 along z.
    EXPECT_NEAR(after.z - before.z, 4.0f * 0.02f, 1e-5f);
    EXPECT_NEAR(after.x - before.x, 0.0f, 1e-5f);
    EXPECT_FLOAT_EQ(SpeedParameter(), 1.0f);
    EXPECT_GT(player->HeldBullet()->ChargingPower(), charge);
}

TEST_F(PlayerTest, SwipesAreIgnoredWhileIdleOrAttacking) {
    InitializeAll();
    StartMatch({1});
    const eng::Quat facing = player->transform().rotation();
    const eng::Vec3 at = player->transform().position();
    player->Move(90.0f, 0.02f);  // Idle: the match has not started for the player yet
    EXPECT_EQ(player->transform().rotation(), facing);
    EXPECT_EQ(player->transform().position(), at);

    playerManager->StartBattle();
    StepFrames(1);
    player->HeldBullet()->ChargeBullet(100.0f);
    player->Stop();
    StepFrames(1);
    ASSERT_TRUE(player->IsAttacking());
    // Read once the attack has begun, so that a difference below can only come from Move().
    const eng::Quat attacking = player->transform().rotation();
    player->Move(90.0f, 0.02f);
    EXPECT_EQ(player->transform().rotation(), attacking);
}

TEST_F(PlayerTest, DeathMarksThePlayerOutOfTheMatchOnce) {
    InitializeAll();
    StartMatch({1, 2});
    playerManager->StartBattle();
    StepFrames(1);
    auto& deaths = CaptureTrace("chara_died");
    player->Die();
    // The second call must change nothing: a repeat that counted would raise the dead count to 2
    // and trace another death.
    player->Die();
    EXPECT_FALSE(MainGameModel::Instance()->IsPlayerAlive());
    EXPECT_FALSE(MainGameModel::Instance()->PlayerInGameCharaData()->IsAlive());
    EXPECT_EQ(MainGameModel::Instance()->DeadCharaCount(), 1);
    EXPECT_EQ(deaths.size(), 1u);
    StepFrames(1);
    EXPECT_TRUE(player->IsDead());
}

}  // namespace

// The player manager: the player counted once, swipes reaching it only in game and only once per step,
// lifted fingers in any state, and picking another character without doubling the wiring.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "chara/PlayerMarker.h"
#include "common/SwipeManager.h"
#include "engine/core/input/Input.h"
#include "engine/core/loop/Loop.h"
#include "engine/core/render/MeshRenderer.h"
#include "support/PlayerFixture.h"

using namespace Skirmora;
using testing_support::PlayerTest;
using testing_support::StepFrames;

namespace {

constexpr float STEP = 0.02f;  // a frame of this length runs exactly one physics step

class PlayerManagerTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        eng::Loop::SetInputHook([] { eng::Input::BeginFrame(); });
    }
    void TearDown() override {
        eng::Loop::SetInputHook(nullptr);
        PlayerTest::TearDown();
        eng::Input::ResetForTests();
    }
    // Puts a finger down and drags it to the right for `steps` physics steps.
    static void DragRight(int steps) {
        eng::Input::SetFinger(0, true, {200, 400});
        eng::Loop::Frame(STEP);
        for (int i = 1; i <= steps; ++i) {
            eng::Input::SetFinger(0, true, {200.0f + 40.0f * static_cast<float>(i), 400});
            eng::Loop::Frame(STEP);
        }
    }
    static void Lift() {
        eng::Input::SetFinger(0, false, {400, 400});
        eng::Loop::Frame(STEP);
    }
};

TEST_F(PlayerManagerTest, InitializeCountsThePlayerAndWiresTheSwipesOnce) {
    InitializeAll();
    EXPECT_EQ(MainGameModel::Instance()->AllCharaCount(), 1);
    EXPECT_EQ(playerManager->SwipeSubscriptionCount(), 2);
    ASSERT_NE(CommonLibrary::SwipeManager::Instance(), nullptr);
    EXPECT_TRUE(CommonLibrary::SwipeManager::Instance()->IsInitialized());
}

TEST_F(PlayerManagerTest, SwipesMoveThePlayerOnlyInGame) {
    InitializeAll();
    playerManager->StartBattle();  // running, but the match is still on the title
    StepFrames(1);
    ASSERT_TRUE(player->IsMoving());
    const eng::Vec3 at = player->transform().position();
    const float charge = player->HeldBullet()->ChargingPower();
    DragRight(5);
    EXPECT_FLOAT_EQ(player->transform().position().x, at.x);
    EXPECT_EQ(player->HeldBullet()->ChargingPower(), charge);

    StartMatch({1});
    // The pair field's start points face each other, so the view is turned a quarter: a drag to the
    // right runs the player to the view's right, not along world +x.
    ASSERT_NEAR(std::abs(playerManager->ViewYaw()), 90.0f, 1e-3f);
    const float yaw = glm::radians(playerManager->ViewYaw());
    const eng::Vec3 viewRight(std::cos(yaw), 0, -std::sin(yaw));
    DragRight(5);
    EXPECT_GT(glm::dot(player->transform().position() - at, viewRight), 0.05f);
}

TEST_F(PlayerManagerTest, PickingAnotherCharaReloadsItOnTheStartPointWithoutDoublingTheWiring) {
    InitializeAll();
    eng::Transform* start = fieldManager->FieldController()->PlayerStartPointTr();
    player->transform().SetPosition(start->position() + eng::Vec3(0.7f, 0, 0.4f));
    ChooseChara(2);
    auto reload = playerManager->InitializePlayer();
    Await(reload);
    EXPECT_EQ(player->CharaMaster().Id(), 2);
    EXPECT_NEAR(glm::distance(player->transform().position(), start->position()), 0.0f, 1e-4f);
    EXPECT_EQ(playerManager->SwipeSubscriptionCount(), 2);
    EXPECT_EQ(MainGameModel::Instance()->AllCharaCount(), 1);

    // One charge per physics step: character 2 charges 2 a second, so 0.04 a step once above the floor.
    StartMatch({1});
    playerManager->StartBattle();
    StepFrames(1);
    DragRight(3);
    const float before = player->HeldBullet()->ChargingPower();
    DragRight(1);  // two more steps with the finger down
    EXPECT_NEAR(player->HeldBullet()->ChargingPower() - before, 2 * 2.0f * STEP, 1e-4f);
}

TEST_F(PlayerManagerTest, LiftingTheFingerFiresAChargedBullet) {
    InitializeAll();
    StartMatch({1});
    playerManager->StartBattle();
    StepFrames(1);
    auto& shots = CaptureTrace("shot");
    DragRight(30);  // 0.6 s of charging at 1 a second from the floor of 0.5
    ASSERT_GT(player->HeldBullet()->ChargingPower(), 1.0f);
    Lift();
    StepFrames(1);
    EXPECT_TRUE(player->IsAttacking());
    EXPECT_EQ(shots.size(), 1u);
}

TEST_F(PlayerManagerTest, AShotIsOneSoundWhenTheLiftedFingerIsReadByTwoSteps) {
    InitializeAll();
    StartMatch({1});
    playerManager->StartBattle();
    StepFrames(1);
    DragRight(30);
    auto& sounds = CaptureTrace("se");
    eng::Input::SetFinger(0, false, {400, 400});
    eng::Loop::Frame(2 * STEP);  // both steps of the frame see the finger lifted
    StepFrames(1);
    EXPECT_TRUE(player->IsAttacking());
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0]["name"], "Sound/Shot");
}

TEST_F(PlayerManagerTest, ThePlayerHearsItsBulletStartChargingOnce) {
    InitializeAll();
    StartMatch({1});
    playerManager->StartBattle();
    StepFrames(1);
    auto& sounds = CaptureTrace("se");
    const auto chirps = [&] {
        return std::count_if(sounds.begin(), sounds.end(),
                             [](const eng::Json& e) { return e["name"] == "Sound/Charge"; });
    };
    DragRight(6);
    EXPECT_EQ(chirps(), 1) << "one chirp as the charge starts, none while it grows";
    Lift();  // too little charge to fire: the same bullet goes on charging
    DragRight(6);
    EXPECT_GT(player->HeldBullet()->ChargingPower(), 0.6f);
    EXPECT_EQ(chirps(), 1);
}

}  // namespace

TEST_F(PlayerManagerTest, TheRingUnderThePlayerWarnsNearTheEdgeAndOnAWarnedTile) {
    InitializeAll();
    auto* marker = player->gameObject().GetComponent<PlayerMarker>();
    ASSERT_NE(marker, nullptr);
    // The pair field is narrow: a shorter reach than the shipped one leaves its middle firm.
    marker->edgeMargin = 0.8f;
    StartMatch({1});
    struct Spot {
        eng::Vec3 at;
        bool warns;
    };
    // The pair field: two 2 x 2 tiles side by side, x from -1 to 3 and z from -1 to 1.
    for (const Spot& s : {Spot{{1, 0, 0}, false}, Spot{{-0.5f, 0, 0}, true}, Spot{{1, 0, 0.6f}, true}}) {
        player->transform().SetPosition(s.at);
        StepFrames(2);  // the footing is read every other frame
        EXPECT_EQ(marker->IsWarning(), s.warns) << s.at.x << "," << s.at.z;
    }
    // Warned: the caution look on the tile under the player.
    eng::GameObject* tile = fieldManager->FieldController()->groundGroups[1].groundTrs[0].get();
    auto* renderer = tile->GetComponent<eng::MeshRenderer>();
    renderer->SetMaterials({renderer->material(), fieldManager->FieldController()->CautionMaterial()});
    auto& sounds = CaptureTrace("se");
    player->transform().SetPosition({2, 0, 0});
    StepFrames(2);
    EXPECT_TRUE(marker->IsWarning());
    StepFrames(6);
    ASSERT_EQ(sounds.size(), 1u) << "one double beep as the player's tile is warned, not one a frame";
    EXPECT_EQ(sounds[0]["name"], "Sound/TileWarning");
}

// The camera manager: anchors on the player, the title view only on the title, the shake, and the
// aberration flash that a second shake restarts.
#include <gtest/gtest.h>

#include <string>

#include "arena/CameraManager.h"
#include "engine/core/base/AssetPaths.h"
#include "engine/core/base/Time.h"
#include "engine/core/scene/Camera.h"
#include "match/MainGameModel.h"
#include "support/Harness.h"

using namespace Skirmora;
using testing_support::StepFrames;

namespace {

// Drives a camera manager frame by frame and reads back its anchors, virtual cameras and
// aberration effect. The fixture builds a main camera, a player and a manager with default
// settings; the tests then move the player, change the game state or fire impulses. Impulses and
// the game model are shared by the whole process, so the fixture resets them before it builds the
// manager.
class CameraManagerTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        eng::ImpulseSource::ClearAll();
        MainGameModel::Instance()->Initialize();
        mainCamera = eng::GameObject::Create("MainCamera");
        mainCamera->AddComponent<eng::Camera>();
        player = eng::GameObject::Create("Player");
        player->transform().SetPosition({2, 0, 3});
        // Build takes the main camera and the player's transform, so both objects have to exist by
        // now.
        manager = CameraManager::Build(nullptr, mainCamera, &player->transform(), CameraManager::Settings{});
        manager->Initialize();
    }
    void TearDown() override {
        // Impulses are static state; one still active here would carry over into whatever test
        // runs next.
        eng::ImpulseSource::ClearAll();
        EngineTest::TearDown();
    }
    // Goes through the manager, so it can be used only after SetUp has built it.
    const eng::ChromaticAberrationControl& Aberration() const { return manager->ChromaticAberration(); }

    eng::GameObject* mainCamera = nullptr;
    eng::GameObject* player = nullptr;
    CameraManager* manager = nullptr;
};

TEST_F(CameraManagerTest, AnchorsFollowThePlayerEveryFrame) {
    StepFrames(1);
    EXPECT_EQ(manager->cameraPosTr->transform().position(), eng::Vec3(2, 0, 3));
    EXPECT_EQ(manager->cameraAimTr->transform().position(), eng::Vec3(2, 0, 3));
    // The new position differs on all three axes, with a height below zero, so an anchor that
    // ignored height would be caught.
    player->transform().SetPosition({-1, -2, 5});
    StepFrames(1);
    EXPECT_EQ(manager->cameraPosTr->transform().position(), eng::Vec3(-1, -2, 5));
    EXPECT_EQ(manager->cameraAimTr->transform().position(), eng::Vec3(-1, -2, 5));
    // SetUp gives the main camera only a Camera component, so the brain has to have been added
    // since.
    EXPECT_NE(mainCamera->GetComponent<eng::CameraBrain>(), nullptr);
}

TEST_F(CameraManagerTest, OnlyTheTitleStateShowsTheTitleView) {
    using State = MainGameModel::GameState;
    // No state is set first: the freshly initialized model is expected to count as the title.
    StepFrames(1);
    EXPECT_TRUE(manager->titleCamera->enabled());
    EXPECT_FALSE(manager->inGameCamera->enabled());
    EXPECT_EQ(eng::VirtualCamera::Highest(), manager->titleCamera.get());
    for (State state : {State::ReadyToStart, State::InGame, State::Result}) {
        SCOPED_TRACE(MainGameModel::GameStateName(state));
        MainGameModel::Instance()->SetGameState(state);
        StepFrames(1);
        EXPECT_FALSE(manager->titleCamera->enabled());
        EXPECT_TRUE(manager->inGameCamera->enabled());
        EXPECT_EQ(eng::VirtualCamera::Highest(), manager->inGameCamera.get());
    }
    // Coming back from Result shows that the switch works both ways and is not a one-time change
    // at the start.
    MainGameModel::Instance()->SetGameState(State::Title);
    StepFrames(1);
    EXPECT_TRUE(manager->titleCamera->enabled());
    EXPECT_FALSE(manager->inGameCamera->enabled());
}

TEST_F(CameraManagerTest, ASecondShakeHalfASecondLaterRestartsTheFlash) {
    StepFrames(1);
    ASSERT_TRUE(Aberration().IsValid());
    EXPECT_FALSE(Aberration().enabled());
    manager->GenerateImpulse();
    // The effect is on as soon as the call returns, before a frame has run.
    EXPECT_TRUE(Aberration().enabled());
    EXPECT_EQ(eng::ImpulseSource::ActiveCount(eng::Time::time()), 1);
    StepFrames(1);
    // One frame into the fade: just below the start.
    EXPECT_NEAR(Aberration().intensity(), 0.3f * (1.0f - (1.0f / 30.0f) / 0.75f), 1e-5f);
    StepFrames(14);  // 0.5 s after the first shake
    EXPECT_TRUE(Aberration().enabled());
    // The fade is linear from 0.3 over 0.75 s: after 15 frames a third of it is left, so about
    // 0.1.
    EXPECT_NEAR(Aberration().intensity(), 0.3f * (1.0f - 0.5f / 0.75f), 1e-4f);

    manager->GenerateImpulse();
    StepFrames(1);
    // The same value as one frame after the first shake, about 0.287: the fade starts over from
    // 0.3 instead of going on from 0.1 or adding to it.
    EXPECT_NEAR(Aberration().intensity(), 0.3f * (1.0f - (1.0f / 30.0f) / 0.75f), 1e-5f);
    // The first fade would have ended 0.25 s after the second shake; the effect stays on.
    StepFrames(9);
    EXPECT_TRUE(Aberration().enabled());
    // Off 0.75 s after the second shake: on through frame 22 (0.733 s), off at frame 23 (0.767 s).
    StepFrames(12);
    EXPECT_TRUE(Aberration().enabled());
    // Little is left by frame 22: 0.3 * (1 - 0.733 / 0.75) is about 0.007, but the effect must not
    // switch off early.
    EXPECT_GT(Aberration().intensity(), 0.0f);
    StepFrames(1);
    EXPECT_FALSE(Aberration().enabled());
    EXPECT_FALSE(manager->IsAberrationFading());
    // Once the fade has ended the intensity is no longer written, so five more frames must leave
    // exactly the same value.
    const float last = Aberration().intensity();
    StepFrames(5);
    EXPECT_EQ(Aberration().intensity(), last);
}

TEST_F(CameraManagerTest, SettingsComeFromTheShippedFileAndBadFilesAreNamed) {
    std::string text, error;
    ASSERT_TRUE(eng::AssetPaths::ReadText(CameraManager::SETTINGS_PATH, text, error)) << error;
    CameraManager::Settings read;
    ASSERT_TRUE(CameraManager::ParseSettings(text, read, error)) << error;
    EXPECT_GT(read.inGameView.followOffset.y, 0.0f);

    // Pairs a bad settings text with a piece of the error message it must produce, so that the
    // message points to the faulty key or value.
    struct Case {
        const char* text;
        const char* mentions;
    };
    // Covers a wrong type, a vector with too few numbers, a misspelled key, broken JSON, a value
    // out of range, a fraction where a whole number is needed, and a number too large for a
    // double.
    for (const Case& c :
         {Case{R"({"blendTime": "slow"})", "blendTime"},
          Case{R"({"inGameView": {"followOffset": [0, 1]}})", "followOffset"},
          Case{R"({"impluse": {}})", "impluse"}, Case{"[1, 2", "parse"},
          Case{R"({"titleView": {"fieldOfView": 200}})", "/titleView/fieldOfView: 200 is out of range"},
          Case{R"({"titleView": {"priority": 1.5}})", "/titleView/priority: expected a whole number"},
          Case{R"({"impulse": 3})", "/impulse: expected an object"},
          Case{R"({"impulse": {"decay": -1e999}})", "(/impulse/decay): the number -1e999 is out of range"}}) {
        SCOPED_TRACE(c.text);
        CameraManager::Settings out;
        // A marker value: a refused text must leave the caller's settings as they were, so 42 has
        // to survive the failed parse.
        out.blendTime = 42.0f;
        std::string why;
        EXPECT_FALSE(CameraManager::ParseSettings(c.text, out, why));
        EXPECT_NE(why.find(c.mentions), std::string::npos) << why;
        EXPECT_EQ(out.blendTime, 42.0f);
    }
}

}  // namespace

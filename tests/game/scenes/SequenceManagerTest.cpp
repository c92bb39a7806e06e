// Scene changes behind the fade, and the boot screen's two ways on to the main game.
#include <filesystem>

#include "GameSetup.h"
#include "engine/core/base/Time.h"
#include "engine/core/base/Trace.h"
#include "engine/core/scene/GameObject.h"
#include "engine/core/scene/Scene.h"
#include "engine/core/scene/SceneManager.h"
#include "engine/core/storage/PreferencesStore.h"
#include "scenes/BootScene.h"
#include "scenes/SequenceManager.h"
#include "scenes/TransitionManager.h"
#include "support/Harness.h"

using namespace eng;
using namespace Skirmora;
using testing_support::EngineTest;
using testing_support::StepFrames;

namespace {
// Runs scene changes against a small test scene registered as MainGame and checks which hooks ran,
// in which frame, and what was traced. The registered callback builds the scene, so the hooks
// report through the file-wide gCalls, and gWithAnimator chooses whether it gets an animator;
// SetUp resets both. ChangeScene is started without waiting, so a test must step frames before it
// looks. The Boot fixture adds the boot screen and a preferences folder, to show that a tap or the
// animation's end leads to one change.
struct Calls {
    int initialized = 0, loaded = 0, shown = 0, released = 0;
    std::int64_t loadFrame = -1, shownFrame = -1;
};
Calls gCalls;
// Read when the scene is built, so a test must set it before calling ChangeScene.
bool gWithAnimator = true;

class TestScene : public SceneBase {
public:
    ::Skirmora::SceneType SceneType() const override { return ::Skirmora::SceneType::MainGame; }

protected:
    void OnInitialized() override { ++gCalls.initialized; }
    // Finishes without awaiting anything, so loading itself adds no frames to a change.
    Task<> LoadResources() override {
        ++gCalls.loaded;
        gCalls.loadFrame = Time::frameCount();
        co_return;
    }
    void OnShowAnimationCompleted() override {
        ++gCalls.shown;
        gCalls.shownFrame = Time::frameCount();
    }
    Task<> ReleaseResources() override {
        ++gCalls.released;
        co_return;
    }
};

class Sequence : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        gCalls = {};
        gWithAnimator = true;
        CommonLibrary::TransitionManager::RegisterTemplate();
        // Runs on each load of the scene, so a reload gets a new object and a new controller.
        SceneManager::RegisterScene("MainGame", [](Scene&) {
            auto* go = GameObject::Create("TestScene");
            auto* scene = go->AddComponent<TestScene>();
            if (gWithAnimator) {
                auto* a = go->AddComponent<Animator>();
                a->SetController(AnimatorController::Load("anim/Scene.json"));
                scene->animator = a;
            }
        });
        Trace::SetSink([this](const std::string& line) { trace.push_back(line); });
    }
    void TearDown() override {
        // The sink captured this fixture, so it must be gone before the fixture is.
        Trace::SetSink(nullptr);
        EngineTest::TearDown();
    }
    int Count(const std::string& needle) const {
        int n = 0;
        // The comparison adds 0 or 1, so a line holding the text twice still counts once.
        for (auto& l : trace) n += l.find(needle) != std::string::npos;
        return n;
    }
    std::vector<std::string> trace;
};
}  // namespace

TEST_F(Sequence, FirstChangeSkipsFinalisingAndUncoversAtTheEnd) {
    SequenceManager::Instance()->ChangeScene(SceneType::MainGame).Forget();
    StepFrames(90);
    EXPECT_EQ(gCalls.released, 0);
    EXPECT_EQ(gCalls.shown, 1);
    EXPECT_EQ(Count(R"("phase":"end")"), 1);
    ASSERT_NE(SequenceManager::Instance()->currentScene(), nullptr);
    auto* overlay = CommonLibrary::TransitionManager::Instance()->animator.get();
    EXPECT_FALSE(overlay->gameObject().activeSelf());
}

TEST_F(Sequence, ReloadingMainGameFinalisesAndRebuildsIt) {
    SequenceManager::Instance()->ChangeScene(SceneType::MainGame).Forget();
    StepFrames(90);
    // A Ref tests false once its object is destroyed; a raw pointer would keep the old address and
    // show nothing.
    Ref<GameObject> first(&SequenceManager::Instance()->currentScene()->gameObject());
    SequenceManager::Instance()->ChangeScene(SceneType::MainGame).Forget();
    StepFrames(90);
    EXPECT_EQ(gCalls.released, 1);
    // One scene released and two initialised leaves the second one alive.
    EXPECT_EQ(gCalls.initialized, 2);
    EXPECT_FALSE(first);
    EXPECT_NE(SequenceManager::Instance()->currentScene(), nullptr);
}

TEST_F(Sequence, ControllerWithoutAnimatorShowsWithoutWaiting) {
    gWithAnimator = false;
    SequenceManager::Instance()->ChangeScene(SceneType::MainGame).Forget();
    StepFrames(60);
    EXPECT_EQ(gCalls.shown, 1);
    // Equal frames mean there was no wait between loading and showing. The shown count above rules
    // out that both are still -1.
    EXPECT_EQ(gCalls.shownFrame, gCalls.loadFrame);
}

TEST_F(Sequence, FailingChangeIsReportedNamingTheSceneAndLeavesTheCover) {
    // Takes the place of the scene registered in SetUp with one that has no controller, which
    // makes the change fail.
    SceneManager::RegisterScene("MainGame", [](Scene&) { GameObject::Create("NoController"); });
    SequenceManager::Instance()->ChangeScene(SceneType::MainGame).Forget();
    StepFrames(60);
    // Must stop the test here, since back() on an empty list is undefined.
    ASSERT_FALSE(Log::ErrorLines().empty());
    EXPECT_NE(Log::ErrorLines().back().find("\"MainGame\""), std::string::npos) << Log::ErrorLines().back();
    EXPECT_TRUE(CommonLibrary::TransitionManager::Instance()->animator->gameObject().activeSelf());
}

namespace {
class Boot : public Sequence {
protected:
    void SetUp() override {
        Sequence::SetUp();
        // The process id keeps test processes running at the same time out of each other's folder.
        dir = std::filesystem::temp_directory_path() / ("skirmora-boot-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        PreferencesStore::Instance().Open(dir.string());
        SceneManager::RegisterScene("Boot", [](Scene&) { BootScene::BuildScene(); });
        // Loaded directly and not through ChangeScene, so the first scene_change line in the trace
        // is the one the boot screen causes.
        SceneManager::LoadSceneAsync("Boot").Forget();
    }
    void TearDown() override {
        Sequence::TearDown();
        // Removed last, after the tear-down of the engine that had its preferences opened there.
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
};
}  // namespace

TEST_F(Boot, TapBeforeTheAnimationEndsLeadsOnOnce) {
    StepFrames(10);
    auto* button = SceneManager::GetSceneByName("Boot")->GetRootGameObjects().front()->transform().FindPath(
        "SkipButton");
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->gameObject().GetComponent<UiButton>()->Click());
    StepFrames(150);  // well past the end of the boot animation
    EXPECT_EQ(Count(R"("event":"scene_change","phase":"start")"), 1);
    EXPECT_EQ(Count(R"("phase":"end","scene":"MainGame")"), 1);
}

TEST_F(Boot, AnimationEndLeadsOnWithoutATap) {
    const float showSeconds = AnimatorController::Load("anim/Boot.json")->layers[0].Find("Show")->length;
    // Stops just short of the animation's end. With a length of 2 s this is 60 - 3 = 57 frames,
    // and the 10 frames below then reach 67, past the end.
    StepFrames(static_cast<int>(showSeconds * 30) - 3);
    EXPECT_EQ(Count(R"("event":"scene_change","phase":"start")"), 0);
    StepFrames(10);
    EXPECT_EQ(Count(R"("event":"scene_change","phase":"start")"), 1);
}

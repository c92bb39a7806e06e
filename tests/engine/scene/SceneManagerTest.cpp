// Scene loading: single loads unload everything but the persistent scene; loads finish on a later frame.
#include <string>
#include <vector>

#include "engine/core/async/Await.h"
#include "engine/core/scene/GameObject.h"
#include "engine/core/scene/Scene.h"
#include "engine/core/scene/SceneManager.h"
#include "support/Harness.h"

using namespace eng;
using testing_support::EngineTest;
using testing_support::StepFrames;

namespace {
// Registers two scenes by name with the function that builds each. Objects created while a builder
// runs become roots of the scene being loaded, in the order they are made.
class Scenes : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SceneManager::RegisterScene("A", [](Scene&) { GameObject::Create("a-root"); });
        SceneManager::RegisterScene("B", [](Scene&) {
            GameObject::Create("b-first");
            GameObject::Create("b-second");
        });
    }
};

// Sets the flag once the load has finished; a load that fails throws out of the await and leaves
// it as it was. name is taken by value because the coroutine still needs it after the caller's
// argument is gone, and done must outlive the task.
Task<> LoadThenFlag(std::string name, LoadSceneMode mode, bool* done) {
    co_await SceneManager::LoadSceneAsync(name, mode);
    *done = true;
}
}  // namespace

TEST_F(Scenes, SingleLoadReplacesScenesButKeepsPersistentObjects) {
    bool done = false;
    LoadThenFlag("A", LoadSceneMode::Single, &done).Forget();
    EXPECT_EQ(SceneManager::GetSceneByName("A"), nullptr);  // not before the frame ends
    StepFrames(1);
    ASSERT_NE(SceneManager::GetSceneByName("A"), nullptr);
    EXPECT_FALSE(done);  // the awaiting task resumes on the next frame
    StepFrames(1);
    EXPECT_TRUE(done);

    auto* keeper = GameObject::Create("keeper");
    GameObject::DontDestroyOnLoad(keeper);
    Ref<GameObject> aRoot(SceneManager::GetSceneByName("A")->GetRootGameObjects().front());
    Ref<GameObject> keeperRef(keeper);

    done = false;
    LoadThenFlag("B", LoadSceneMode::Additive, &done).Forget();
    StepFrames(2);
    EXPECT_TRUE(done);
    // A and B. The persistent scene that holds keeper is not counted.
    EXPECT_EQ(SceneManager::LoadedScenes().size(), 2u);
    EXPECT_TRUE(aRoot);

    // B is already loaded beside A. A single load drops both and builds B again, which leaves two
    // roots and not four. done is still true from the load before, so it tells nothing here.
    LoadThenFlag("B", LoadSceneMode::Single, &done).Forget();
    StepFrames(2);
    EXPECT_EQ(SceneManager::LoadedScenes().size(), 1u);
    EXPECT_FALSE(aRoot);
    EXPECT_TRUE(keeperRef);
    const auto& roots = SceneManager::GetSceneByName("B")->GetRootGameObjects();
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_EQ(roots[0]->name(), "b-first");
}

// The handle to the first a-root must go empty although the new scene has an object of the same
// name. One root shows the old one was not kept beside it.
TEST_F(Scenes, ReloadingTheSameSceneBuildsItAfresh) {
    bool done = false;
    LoadThenFlag("A", LoadSceneMode::Single, &done).Forget();
    StepFrames(2);
    Ref<GameObject> first(SceneManager::GetSceneByName("A")->GetRootGameObjects().front());
    LoadThenFlag("A", LoadSceneMode::Single, &done).Forget();
    StepFrames(2);
    EXPECT_FALSE(first);
    EXPECT_EQ(SceneManager::GetSceneByName("A")->GetRootGameObjects().size(), 1u);
}

TEST_F(Scenes, UnknownSceneFailsTheTask) {
    std::string message;
    SetUnobservedTaskHandler([&](const std::string& m, const std::source_location&) { message = m; });
    bool done = false;
    LoadThenFlag("Nowhere", LoadSceneMode::Single, &done).Forget();
    StepFrames(2);
    // The handler writes to the local message, so it is taken away before the test returns.
    SetUnobservedTaskHandler(nullptr);
    EXPECT_FALSE(done);
    EXPECT_NE(message.find("Nowhere"), std::string::npos);
}

TEST_F(Scenes, StartUpHooksRunOnceAfterTheFirstLoadOfARun) {
    std::vector<std::string> seen;
    SceneManager::RunAfterFirstSceneLoad("probe", [&] {
        // The first scene is built by the time the hook runs.
        seen.push_back(SceneManager::GetSceneByName("A") ? "after A" : "before A");
    });
    // The hook runs after this load and finds A built. The load of B that follows is not the first
    // of the run, so it adds nothing to seen.
    SceneManager::LoadSceneAsync("A").Forget();
    StepFrames(2);
    SceneManager::LoadSceneAsync("B").Forget();
    StepFrames(2);
    EXPECT_EQ(seen, (std::vector<std::string>{"after A"}));

    // Registering under the same name replaces the hook; a new run's first load runs it again.
    SceneManager::RunAfterFirstSceneLoad("probe", [&] { seen.push_back("replaced"); });
    // Starts a new run. The hook registered above outlives the reset, and SetUp is called by hand
    // to prepare the fixture and register the scenes again.
    Loop::ResetForTests();
    SetUp();
    SceneManager::LoadSceneAsync("B").Forget();
    StepFrames(1);
    SceneManager::RunAfterFirstSceneLoad("probe", nullptr);  // later tests of this program load scenes too
    EXPECT_EQ(seen, (std::vector<std::string>{"after A", "replaced"}));
}

// Scene registry and loading; unloading destroys every object of the scene at once.
#include "engine/core/scene/SceneManager.h"

#include <map>
#include <memory>
#include <stdexcept>

#include "engine/core/async/Await.h"
#include "engine/core/base/Trace.h"
#include "engine/core/scene/GameObject.h"
#include "engine/core/scene/Scene.h"

namespace eng {
// Kept outside the unnamed namespace below: Scene befriends eng::MarkUnloaded, and a function in
// there would be a different one without access to loaded_.
void MarkUnloaded(Scene& s) { s.loaded_ = false; }
namespace {
std::map<std::string, SceneManager::Builder>& Builders() {
    static std::map<std::string, SceneManager::Builder> b;
    return b;
}
std::vector<std::unique_ptr<Scene>> gScenes;
// Raw pointers to what gScenes owns, in the same order, so LoadedScenes can hand out a reference.
// RefreshView has to follow each change to gScenes, or this list keeps dangling or missing
// entries.
std::vector<Scene*> gLoadedView;
std::unique_ptr<Scene> gPersistent;
Scene* gBuilding = nullptr;
// Starts at 1 because the persistent scene takes 0; it is not reset between tests.
int gNextHandle = 1;

struct PendingLoad {
    std::string name;
    LoadSceneMode mode;
    std::shared_ptr<Scene*> result;
    std::shared_ptr<bool> done;
};
std::vector<PendingLoad> gPending;
std::map<std::string, std::function<void()>> gAfterFirstLoad;
bool gFirstLoadDone = false;

void RefreshView() {
    gLoadedView.clear();
    for (auto& s : gScenes) gLoadedView.push_back(s.get());
}

void Unload(Scene* scene) {
    MarkUnloaded(*scene);
    // A copy, so that roots leaving the scene's own list as they are destroyed cannot upset this
    // loop.
    auto roots = scene->GetRootGameObjects();
    for (GameObject* root : roots) GameObject::DestroyImmediate(root);
}
}  // namespace

void SceneManager::RegisterScene(const std::string& name, Builder builder) {
    Builders()[name] = std::move(builder);
}
bool SceneManager::HasScene(const std::string& name) { return Builders().count(name) > 0; }

Scene* SceneManager::PersistentScene() {
    if (!gPersistent) gPersistent = std::make_unique<Scene>("DontDestroyOnLoad", 0);
    return gPersistent.get();
}

Scene* SceneManager::GetSceneByName(const std::string& name) {
    for (auto& s : gScenes)
        if (s->name() == name) return s.get();
    return nullptr;
}

const std::vector<Scene*>& SceneManager::LoadedScenes() { return gLoadedView; }
// The oldest loaded scene: with A loaded and B added, A stays active; a single load of C empties
// the list first, so C becomes active.
Scene* SceneManager::ActiveScene() { return gScenes.empty() ? nullptr : gScenes.front().get(); }

Scene* SceneManager::SceneForNewObjects() {
    if (gBuilding) return gBuilding;
    if (Scene* a = ActiveScene()) return a;
    return PersistentScene();
}

Task<Scene*> SceneManager::LoadSceneAsync(std::string name, LoadSceneMode mode) {
    if (!HasScene(name)) throw std::runtime_error("scene \"" + name + "\" is not registered");
    PendingLoad load{name, mode, std::make_shared<Scene*>(nullptr), std::make_shared<bool>(false)};
    // The queued copy shares both pointers with this coroutine, which is how CompletePendingLoads
    // hands back the scene and ends the wait.
    gPending.push_back(load);
    auto done = load.done;
    // Named, not a temporary of the co_await expression: this compiler may destroy those twice.
    std::function<bool()> finished = [done] { return *done; };
    co_await WaitUntil(finished);
    co_return *load.result;
}

void SceneManager::RunAfterFirstSceneLoad(const std::string& name, std::function<void()> hook) {
    gAfterFirstLoad[name] = std::move(hook);
}

void SceneManager::CompletePendingLoads() {
    // The queue is taken whole first, so a load requested by a builder or hook below waits for the
    // next call instead of growing the list being walked.
    auto pending = std::move(gPending);
    gPending.clear();
    for (auto& load : pending) {
        if (load.mode == LoadSceneMode::Single) {
            // The list is emptied before anything is destroyed, so code run by the destruction
            // finds no loaded scene, while this local keeps the Scene objects alive until the
            // block ends.
            auto scenes = std::move(gScenes);
            gScenes.clear();
            RefreshView();
            for (auto& s : scenes) Unload(s.get());
        }
        gScenes.push_back(std::make_unique<Scene>(load.name, gNextHandle++));
        Scene* scene = gScenes.back().get();
        RefreshView();
        Scene* previous = gBuilding;
        // Roots made by the builder land in this scene; without it, an additive load would put
        // them in the active one.
        gBuilding = scene;
        Builders()[load.name](*scene);
        gBuilding = previous;
        *load.result = scene;
        *load.done = true;
        Trace::Emit("scene_loaded", {{"scene", load.name},
                                     {"mode", load.mode == LoadSceneMode::Single ? "single" : "additive"}});
        if (!gFirstLoadDone) {
            gFirstLoadDone = true;
            // Hooks run in order of name, not of registration.
            for (auto& [name, hook] : gAfterFirstLoad)
                if (hook) hook();
        }
    }
}

void SceneManager::UnloadEverythingForTests() {
    gPending.clear();
    gFirstLoadDone = false;  // the next test is a new run; its first load runs the start-up hooks again
    auto scenes = std::move(gScenes);
    gScenes.clear();
    RefreshView();
    for (auto& s : scenes) Unload(s.get());
    // The persistent scene goes last, and PersistentScene makes a new one when next asked.
    if (gPersistent) Unload(gPersistent.get());
    gPersistent.reset();
}

}  // namespace eng

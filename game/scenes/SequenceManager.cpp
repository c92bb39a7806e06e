// The scene change sequence; nothing here guards against a second change while one runs.
#include "scenes/SequenceManager.h"

#include <stdexcept>

#include "engine/core/base/Trace.h"
#include "engine/core/scene/GameObject.h"
#include "engine/core/scene/Scene.h"
#include "engine/core/scene/SceneManager.h"
#include "scenes/TransitionManager.h"

namespace Skirmora {

// Finds a scene's controller and runs the whole change from one scene to the next. ChangeScene
// awaits each stage before it begins the following one, and this lookup works only after the load,
// because it searches the loaded scene by name. A missing scene, an empty one or one without a
// controller throws, which ends the change.
SceneBase* SequenceManager::GetSceneBase(SceneType sceneType) {
    const std::string name = SceneTypeName(sceneType);
    eng::Scene* scene = eng::SceneManager::GetSceneByName(name);
    if (!scene || scene->GetRootGameObjects().empty())
        throw std::runtime_error("scene \"" + name + "\" has no root object");
    auto* controller = scene->GetRootGameObjects().front()->GetComponent<SceneBase>();
    if (!controller)
        throw std::runtime_error("scene \"" + name + "\" has no scene controller on its first root object");
    return controller;
}

eng::Task<> SequenceManager::ChangeScene(SceneType sceneType) {
    const std::string name = SceneTypeName(sceneType);
    eng::Trace::Emit("scene_change", {{"phase", "start"}, {"scene", name}});
    try {
        co_await CommonLibrary::TransitionManager::FadeOut();
        // Empty on the first change, so there is then nothing to finalise.
        if (SceneBase* current = currentScene_.get()) co_await current->Finalize();
        co_await eng::SceneManager::LoadSceneAsync(name, eng::LoadSceneMode::Single);
        SceneBase* newScene = GetSceneBase(sceneType);
        co_await newScene->Initialize();
        // Stored only after Initialize has ended, so currentScene() does not hand out a controller
        // that is still loading.
        currentScene_ = newScene;
        co_await CommonLibrary::TransitionManager::FadeIn();
    } catch (const eng::OperationCanceledException&) {
        // Must stay ahead of the general handler, so that a cancellation keeps its type instead of
        // becoming a runtime_error.
        throw;
    } catch (const std::exception& e) {
        // Re-thrown unchanged in kind of outcome, with the scene named for whoever reads the log.
        throw std::runtime_error("scene change to \"" + name + "\" failed: " + e.what());
    }
    eng::Trace::Emit("scene_change", {{"phase", "end"}, {"scene", name}});
}

}  // namespace Skirmora

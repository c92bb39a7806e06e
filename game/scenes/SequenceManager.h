// Replaces one game scene by another behind the fade: cover, finalise the old controller, load, initialise
// the new one, uncover.
#pragma once
#include "common/SingletonClass.h"
#include "engine/core/async/Task.h"
#include "engine/core/scene/Object.h"
#include "scenes/SceneBase.h"
#include "scenes/SceneType.h"

namespace Skirmora {

class SequenceManager : public CommonLibrary::SingletonClass<SequenceManager> {
public:
    // Every caller fires and forgets it; a failure reaches the unobserved-failure handler.
    eng::Task<> ChangeScene(SceneType sceneType);
    SceneBase* currentScene() const { return currentScene_.get(); }

private:
    static SceneBase* GetSceneBase(SceneType sceneType);
    eng::Ref<SceneBase> currentScene_;
};

}  // namespace Skirmora

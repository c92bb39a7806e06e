// Base of a scene controller (a component on its scene's first root object): load resources, play
// "Show", and on the way out "Hide" and release, in that fixed order.
#pragma once
#include <string>

#include "engine/core/anim/Animator.h"
#include "engine/core/async/Task.h"
#include "engine/core/scene/Component.h"
#include "scenes/SceneType.h"

namespace Skirmora {

class SceneBase : public eng::Component {
public:
    // Plays the scene's "Show" and "Hide"; without one, showing and hiding take no time.
    eng::Ref<eng::Animator> animator;

    virtual ::Skirmora::SceneType SceneType() const = 0;
    std::string SceneName() const { return SceneTypeName(SceneType()); }

    eng::Task<> Initialize();
    eng::Task<> Finalize();

protected:
    virtual void OnInitialized() {}
    virtual void OnShowAnimationCompleted() {}
    virtual eng::Task<> LoadResources() { return eng::CompletedTask(); }
    virtual eng::Task<> ReleaseResources() { return eng::CompletedTask(); }
};

}  // namespace Skirmora

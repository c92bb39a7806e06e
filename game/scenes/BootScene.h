// The boot screen: brings up the app-wide services, then leads on to the main game when its animation
// ends or the player taps, whichever comes first.
#pragma once
#include "engine/core/anim/Animator.h"
#include "engine/core/rx/Subscription.h"
#include "engine/core/scene/Component.h"
#include "engine/core/ui/UiElements.h"

namespace Skirmora {

class BootScene : public eng::Component {
public:
    eng::Ref<eng::UiButton> button;
    eng::Ref<eng::Animator> bootAnimator;

    void Start() override;

    // Builds the "Boot" scene's objects.
    static void BuildScene();

private:
    void Initialize();
    void Proceed();
    eng::CompositeDisposable compositeDisposable;
};

}  // namespace Skirmora

// Fade overlay: a full-screen panel on the top canvas; while it shows it takes every touch.
#include "scenes/TransitionManager.h"

#include "common/ReactiveHelpers.h"
#include "engine/core/base/Trace.h"
#include "engine/core/rx/Await.h"
#include "engine/core/scene/GameObject.h"
#include "engine/core/scene/Resources.h"
#include "engine/core/ui/UiElements.h"
#include "engine/core/ui/UiRect.h"
#include "ui/LoadingIndicator.h"

namespace CommonLibrary {
using namespace eng;

// Builds the fade overlay and plays its two animations as awaitable steps. The static FadeOut and
// FadeIn fetch the single instance, creating it if needed, and pass on to the member coroutines.
// FadeOut switches the overlay on and FadeIn switches it off again at its end, so the two must be
// called in that order. Both return once their animation has ended.
void TransitionManager::RegisterTemplate() {
    Resources::RegisterTemplate("TransitionManager", [](Transform* parent) {
        auto* root = GameObject::Create("TransitionManager", parent);
        auto* manager = root->AddComponent<TransitionManager>();
        // The overlay is a child so that it can be switched off while the manager on the root
        // stays active.
        auto* overlay = GameObject::Create("Overlay", &root->transform());
        overlay->AddComponent<Canvas>()->sortingOrder = 1000;
        overlay->AddComponent<UiRect>()->Stretch();
        auto* image = overlay->AddComponent<UiImage>();
        image->color = Color::FromRgb(0x2B3A67);
        auto* anim = overlay->AddComponent<Animator>();
        anim->SetController(AnimatorController::Load("anim/Transition.json"));
        manager->animator = anim;
        // The next scene loads while the overlay covers the screen; the dots say the game is at work.
        Skirmora::LoadingIndicator::Build(&overlay->transform(), {0, -40}, Color::White());
        // Starts hidden, so creating the manager does not cover the screen; RunFadeOut switches it
        // on.
        overlay->SetActive(false);
        return root;
    });
}

TransitionManager* TransitionManager::Instance() {
    if (!instance_) {
        GameObject* go = Resources::Instantiate("TransitionManager");
        if (!go) return nullptr;
        // The scene load falls between the two fades, so the overlay has to outlive the old scene.
        GameObject::DontDestroyOnLoad(go);
        instance_ = go->GetComponent<TransitionManager>();
    }
    return instance_.get();
}

Task<> TransitionManager::FadeOut() {
    TransitionManager* self = Instance();
    // Thrown inside the coroutine, so the failure reaches whoever awaits the fade.
    if (!self) throw std::runtime_error("TransitionManager template is missing");
    co_await self->RunFadeOut();
}

Task<> TransitionManager::FadeIn() {
    TransitionManager* self = Instance();
    if (!self) throw std::runtime_error("TransitionManager template is missing");
    co_await self->RunFadeIn();
}

Task<> TransitionManager::RunFadeOut() {
    Animator* a = animator.get();
    // Without an animator the fade takes no time and the overlay's state is left alone.
    if (!a) co_return;
    // The animator sits on the overlay itself, which is inactive until now, so this comes before
    // Play.
    a->gameObject().SetActive(true);
    a->Play("FadeOut", 0, 0);
    // Named locals: this compiler may destroy temporaries of a co_await expression twice.
    auto end = EndAsObservable(a, "", 0);
    // Destroying the manager cancels the wait, which would otherwise have no end to wait for.
    auto token = gameObject().GetCancellationTokenOnDestroy();
    co_await FirstValue(end, token);
    Trace::Emit("fade", {{"state", "FadeOut"}});
}

Task<> TransitionManager::RunFadeIn() {
    Animator* a = animator.get();
    if (!a) co_return;
    a->Play("FadeIn", 0, 0);
    auto end = EndAsObservable(a, "", 0);
    auto token = gameObject().GetCancellationTokenOnDestroy();
    co_await FirstValue(end, token);
    // Only after the animation has ended; earlier would cut the fade short, and leaving it out
    // would keep blocking touches.
    a->gameObject().SetActive(false);
    Trace::Emit("fade", {{"state", "FadeIn"}});
}

}  // namespace CommonLibrary

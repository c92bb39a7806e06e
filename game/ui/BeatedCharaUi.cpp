// Knock-out notice: shows the name, plays "Show", then goes.
#include "ui/BeatedCharaUi.h"

#include "common/ReactiveHelpers.h"
#include "engine/core/scene/GameObject.h"
#include "ui/UiBuilder.h"

namespace Skirmora {
using namespace eng;

// Runs one knock-out notice from its start to its removal. Initialize fills the name, starts the
// animator and raises showing; Update polls the animator while showing is set, then clears it and
// switches the object off or destroys it, as pooled says. BuildTemplate sets charaNameText, so
// Initialize has a text to fill.
void BeatedCharaUi::Initialize(const InGameCharaData& inGameCharaData) {
    if (UiText* text = charaNameText.get()) text->text = inGameCharaData.CharaName();
    animator = gameObject().GetComponent<Animator>();
    if (Animator* a = animator.get()) a->Play("Show", 0, 0.0f);
    showing = true;
}

// Watched by the notice itself rather than through a stream, so showing one again costs no allocation.
void BeatedCharaUi::Update() {
    // A pooled notice that has been reactivated but not initialized again stays idle here.
    if (!showing) return;
    Animator* a = animator.get();
    if (a) {
        const AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo(0);
        // Any state other than "Show" also keeps the notice waiting; a normalizedTime of 1 means
        // the state has played once through. With no animator this test is skipped and the notice
        // ends on its first update.
        if (!info.IsName("Show") || info.normalizedTime < 1.0f) return;
    }
    showing = false;
    if (pooled)
        gameObject().SetActive(false);
    else
        GameObject::Destroy(&gameObject());
}

GameObject* BeatedCharaUi::BuildTemplate(Transform* parent) {
    auto* root = UiBuilder::Node("BeatedCharaUi", parent, {210, 420}, {300, 76});
    auto* ui = root->AddComponent<BeatedCharaUi>();
    UiBuilder::Animate(root, "anim/BeatedChara.json");
    auto* back = UiBuilder::Image("Back", &root->transform(), {0, 0}, {300, 76}, "panel",
                                  Color::FromRgb(0xFF5A3C, 0.92f));
    back->cornerRadius = 20;
    back->raycastTarget = false;
    UiBuilder::Image("Star", &root->transform(), {-120, 0}, {44, 44}, "star", Color::FromRgb(0xFFE066))
        ->raycastTarget = false;
    UiBuilder::Localize(
        UiBuilder::OutlinedLabel("KoText", &root->transform(), {-60, 0}, {70, 60}, "撃破", 28),
        "InGame.KoCaption");
    auto* name = UiBuilder::OutlinedLabel("CharaNameText", &root->transform(), {50, 0}, {170, 60}, "", 30);
    ui->charaNameText = name;
    return root;
}

}  // namespace Skirmora

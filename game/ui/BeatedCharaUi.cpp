// Knock-out notice: shows the name, plays "Show", then goes.
#include "ui/BeatedCharaUi.h"

#include "common/ReactiveHelpers.h"
#include "engine/core/scene/GameObject.h"
#include "ui/UiBuilder.h"

namespace Skirmora {
using namespace eng;

void BeatedCharaUi::Initialize(const InGameCharaData& inGameCharaData) {
    if (UiText* text = charaNameText.get()) text->text = inGameCharaData.CharaName();
    animator = gameObject().GetComponent<Animator>();
    Ref<BeatedCharaUi> self(this);
    AddTo(CommonLibrary::PlayAsObservable(animator.get(), "Show", 0)
              .Subscribe([self](const AnimatorStateInfo&) {
                  if (BeatedCharaUi* s = self.get()) GameObject::Destroy(&s->gameObject());
              }),
          *this);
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

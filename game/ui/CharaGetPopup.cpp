// The take button's handling and the announcement's template.
#include "ui/CharaGetPopup.h"

#include <memory>

#include "chara/PlayableCharaData.h"
#include "common/ReactiveHelpers.h"
#include "data/GameManager.h"
#include "engine/core/base/Trace.h"
#include "engine/core/scene/GameObject.h"
#include "ui/CharaPortrait.h"
#include "ui/PopupFrame.h"
#include "ui/UiBuilder.h"

namespace Skirmora {
using namespace eng;

// Announces a new character and lets the player switch to it. BuildTemplate lays out the window
// with an empty name and an empty portrait holder; Setup then fills both from the character's data
// and subscribes to the take button. A click stores the id, emits a trace, hides the popup and
// runs the caller's callback, in that order.
void CharaGetPopup::Setup(const PlayableCharaData& charaData, std::function<void()> onCharaChanged) {
    if (UiText* t = charaNameText.get()) t->text = charaData.CharaMaster().Name();
    // Found by name, so this string must match the node made in BuildTemplate; without the node
    // the popup simply has no portrait.
    if (Transform* holder = transform().Find("PortraitHolder"))
        CharaPortrait::Build("Portrait", holder, {0, 0}, {340, 400},
                             charaData.CharaMaster().CharaResourceName(), true);
    // The handler holds a Ref instead of a bare this, so a click that arrives after the popup is
    // gone finds null and returns.
    Ref<CharaGetPopup> self(this);
    // The id is copied because charaData is only a reference and the click comes after Setup has
    // returned.
    const int id = charaData.Id();
    auto changed = std::make_shared<std::function<void()>>(std::move(onCharaChanged));
    AddTo(CommonLibrary::OnClickAsObservableWithFrame(changeCharaButton.get(), 30)
              .Subscribe([self, id, changed](const Unit&) {
                  CharaGetPopup* s = self.get();
                  if (!s) return;
                  // Kept in memory; the next save of the records stores it.
                  CommonLibrary::GameManager::Instance()->PlayerInfo().SetCurrentCharaId(id);
                  Trace::Emit("chara_selected", Json{{"id", id}});
                  s->Hide();
                  // Runs last, so the callback already sees the new current character. The test
                  // allows for an empty callback, which would throw if called.
                  if (*changed) (*changed)();
              }),
          *this);
}

GameObject* CharaGetPopup::BuildTemplate(Transform* parent) {
    PopupFrame f = PopupFrame::Build("CharaGetPopup", parent, {640, 900}, "キャラクター獲得！", true);
    UiBuilder::Localize(f.title, "Popup.CharaGetTitle");
    auto* popup = f.root->AddComponent<CharaGetPopup>();
    Transform* w = f.window;
    // A sunburst of light behind the character.
    UiBuilder::Image("Glow", w, {0, 110}, {460, 460}, "circle", Color::FromRgb(0xFFF1C2))->raycastTarget =
        false;
    UiBuilder::Image("GlowRing", w, {0, 110}, {500, 500}, "ring", Color::FromRgb(0xFFD25A, 0.7f))
        ->raycastTarget = false;
    for (int i = 0; i < 4; ++i) {
        // The bits of i pick a corner: 0 is (-230, 300), 1 is (230, 300), 2 is (-230, -60) and 3
        // is (230, -60).
        const float x = i % 2 == 0 ? -230.0f : 230.0f, y = i < 2 ? 300.0f : -60.0f;
        UiBuilder::Image("Sparkle" + std::to_string(i), w, {x, y}, {56, 56}, "star", Color::FromRgb(0xFFC83D))
            ->raycastTarget = false;
    }
    // Stays empty in the template; its size equals the portrait that Setup builds into it.
    UiBuilder::Node("PortraitHolder", w, {0, 110}, {340, 400});
    auto* name = UiBuilder::Label("CharaNameText", w, {0, -170}, {560, 90}, "", 64,
                                  Color::FromRgb(UiBuilder::TEXT_DARK));
    name->bold = true;
    popup->charaNameText = name;
    UiBuilder::Localize(UiBuilder::Label("Caption", w, {0, -240}, {560, 50},
                                         "新しいキャラクターが仲間になった！", 30, Color::FromRgb(0x78909C)),
                        "Popup.CharaGetCaption");
    popup->changeCharaButton =
        UiBuilder::Button("ChangeCharaButton", w, {0, -350}, {460, 110}, "このキャラで遊ぶ",
                          UiBuilder::PRIMARY, UiBuilder::PRIMARY_OUTLINE, 42);
    UiBuilder::Localize(popup->changeCharaButton.get(), "Popup.CharaGetButton");
    popup->closeButton = f.cornerClose;
    // The announcement waits for an answer: a stray tap does not skip it.
    popup->closeWhenOutsideTapped = false;
    return f.root;
}

}  // namespace Skirmora

// The settings popup's switch handling and its template.
#include "ui/SettingsPopup.h"

#include "data/GameManager.h"
#include "sound/SoundManager.h"
#include "ui/PopupFrame.h"
#include "ui/UiBuilder.h"

namespace Skirmora {
using namespace eng;

void SettingsPopup::ApplySound(bool isOn) {
    CommonLibrary::GameManager::Instance()->SettingInfo().SetVolume(isOn);
    if (auto* sound = CommonLibrary::SoundManager::Instance()) sound->ChangeBgmVolume(isOn ? 1.0f : 0.0f);
}

void SettingsPopup::Setup() {
    UiToggle* toggle = soundToggle.get();
    if (!toggle) return;
    toggle->SetIsOn(CommonLibrary::GameManager::Instance()->SettingInfo().IsVolumeOn(), false);
    // The current value at once, then every change: opening re-applies the switch to all three volumes.
    ApplySound(toggle->isOn());
    AddTo(toggle->OnValueChangedAsObservable().Subscribe([](const bool& on) { ApplySound(on); }), *this);
    // Saved once, when the popup starts to close, not at every flip.
    ClosedEvent = [] { CommonLibrary::GameManager::Instance()->SaveData(); };
}

GameObject* SettingsPopup::BuildTemplate(Transform* parent) {
    PopupFrame f = PopupFrame::Build("SettingsPopup", parent, {620, 440}, "設定", true);
    UiBuilder::Localize(f.title, "Popup.SettingsTitle");
    auto* popup = f.root->AddComponent<SettingsPopup>();
    auto* row =
        UiBuilder::Image("SoundRow", f.window, {0, 20}, {520, 130}, "panel", Color::FromRgb(0xF1F5F9));
    row->cornerRadius = 24;
    row->raycastTarget = false;
    UiBuilder::Image("SoundIcon", f.window, {-200, 20}, {64, 64}, "circle",
                     Color::FromRgb(UiBuilder::SECONDARY))
        ->raycastTarget = false;
    UiBuilder::Label("SoundIconNote", f.window, {-200, 22}, {64, 64}, "♪", 40, Color::White())->bold = true;
    auto* caption = UiBuilder::Label("SoundCaption", f.window, {-40, 20}, {240, 70}, "サウンド", 38);
    caption->bold = true;
    UiBuilder::Localize(caption, "Popup.SoundCaption");
    caption->alignment = TextAlign::Left;
    auto* toggleNode = UiBuilder::Node("SoundToggle", f.window, {170, 20}, {140, 70});
    auto* hit = toggleNode->AddComponent<UiImage>();
    hit->color = Color{1, 1, 1, 0};  // the switch is drawn by the toggle; this makes it tappable
    popup->soundToggle = toggleNode->AddComponent<UiToggle>();
    UiBuilder::Localize(UiBuilder::Label("SoundHint", f.window, {0, -120}, {520, 50}, "BGM・効果音・ボイス",
                                         28, Color::FromRgb(0x78909C)),
                        "Popup.SoundHint");
    popup->closeButton = f.cornerClose;
    popup->closeWhenOutsideTapped = true;
    return f.root;
}

}  // namespace Skirmora

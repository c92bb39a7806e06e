// Title screen values and its settings button; start and character select are handed to the match scene.
#include "ui/TitleUi.h"

#include <cstdio>
#include <string>

#include "common/ReactiveHelpers.h"
#include "data/GameManager.h"
#include "engine/core/base/Trace.h"
#include "ui/PopupManager.h"
#include "ui/SettingsPopup.h"
#include "ui/UiBuilder.h"

namespace Skirmora {
using namespace eng;

void TitleUi::Initialize() {
    CommonLibrary::PlayerInfo& info = CommonLibrary::GameManager::Instance()->PlayerInfo();
    nameInputField->SetText(info.PlayerName());

    Ref<UiText> coin = coinAmountText;
    AddTo(ObserveEveryValueChanged([] {
              return CommonLibrary::GameManager::Instance()->PlayerInfo().CoinForDisplay();
          }).Subscribe([coin](const int& v) {
        if (UiText* t = coin.get()) t->text = std::to_string(v);
    }),
          *this);
    Ref<UiText> plays = playCountText;
    AddTo(ObserveEveryValueChanged([] {
              return CommonLibrary::GameManager::Instance()->PlayerInfo().PlayCountForDisplay();
          }).Subscribe([plays](const int& v) {
        if (UiText* t = plays.get()) t->text = "プレイ回数：" + std::to_string(v);
    }),
          *this);
    AddTo(CommonLibrary::OnClickAsObservableWithFrame(settingsButton.get(), 30).Subscribe([](const Unit&) {
        Trace::Emit("ui", Json{{"screen", "Title"}, {"action", "settings_pressed"}});
        if (PopupManager* popups = PopupManager::Instance())
            if (SettingsPopup* popup = popups->SettingsPopup()) popup->Setup();
    }),
          *this);
}

Observable<Unit> TitleUi::OnCharaSelectButtonClickAsObservable() const {
    return CommonLibrary::OnClickAsObservableWithFrame(charaSelectButton.get(), 30);
}

Observable<Unit> TitleUi::OnStartButtonClickAsObservable() const {
    return CommonLibrary::OnClickAsObservableWithFrame(startButton.get(), 30);
}

std::string TitleUi::NameInputFieldText() const {
    const UiInputField* field = nameInputField.get();
    return field ? field->text() : std::string();
}

TitleUi* TitleUi::Build(Transform* parent) {
    auto* root = UiBuilder::Stretched("Title", parent);
    auto* ui = root->AddComponent<TitleUi>();
    Transform* tr = &root->transform();

    // Coin badge and play count, top left.
    UiBuilder::Panel("CoinBadge", tr, {-200, 590}, {280, 84});
    UiBuilder::Image("CoinIcon", tr, {-300, 590}, {60, 60}, "coin", Color::FromRgb(0xFFC83D))->raycastTarget =
        false;
    auto* coin = UiBuilder::Label("CoinAmountText", tr, {-170, 590}, {200, 70}, "0", 44);
    coin->bold = true;
    coin->alignment = TextAlign::Left;
    ui->coinAmountText = coin;
    auto* plays = UiBuilder::OutlinedLabel("PlayCountText", tr, {-190, 505}, {320, 50}, "", 32);
    plays->alignment = TextAlign::Left;
    ui->playCountText = plays;

    // The game's name over the arena.
    auto* logo = UiBuilder::OutlinedLabel("Logo", tr, {0, 330}, {700, 160}, "SKIRMORA", 120);
    logo->outlineWidth = 5;
    UiBuilder::OutlinedLabel("Tagline", tr, {0, 230}, {600, 50}, "Arena Battle", 36);

    // The panel in the lower third: name field above the three buttons.
    UiBuilder::Panel("Panel", tr, {0, -440}, {680, 360});
    UiBuilder::Label("NameCaption", tr, {0, -310}, {560, 44}, "NAME", 28, Color::FromRgb(0x78909C));
    auto* fieldBack =
        UiBuilder::Image("NameInputField", tr, {0, -375}, {560, 92}, "panel", Color::FromRgb(0xECEFF1));
    fieldBack->cornerRadius = 20;
    auto* field = fieldBack->gameObject().AddComponent<UiInputField>();
    field->characterLimit = NAME_CHARACTER_LIMIT;
    field->placeholder = "Enter your name";
    auto* fieldStyle = fieldBack->gameObject().AddComponent<UiText>();
    fieldStyle->fontSize = 40;
    fieldStyle->color = Color::FromRgb(UiBuilder::TEXT_DARK);
    ui->nameInputField = field;

    ui->charaSelectButton = UiBuilder::Button("CharaSelectButton", tr, {-215, -510}, {190, 110}, "Chara",
                                              UiBuilder::SECONDARY, 0x1F6FBF, 40);
    ui->settingsButton = UiBuilder::Button("SettingButton", tr, {-45, -510}, {110, 110}, "設定",
                                           UiBuilder::SECONDARY, 0x1F6FBF, 34);
    ui->startButton = UiBuilder::Button("StartButton", tr, {175, -510}, {270, 110}, "START",
                                        UiBuilder::PRIMARY, UiBuilder::PRIMARY_OUTLINE, 48);
    root->SetActive(false);
    return ui;
}

}  // namespace Skirmora

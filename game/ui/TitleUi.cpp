// Title screen values and its settings button; start and character select are handed to the match scene.
#include "ui/TitleUi.h"

#include <cstdio>
#include <string>

#include "common/GraphicCast.h"
#include "common/ReactiveHelpers.h"
#include "data/GameManager.h"
#include "engine/core/base/Trace.h"
#include "engine/core/scene/Resources.h"
#include "master/LocalizationHelper.h"
#include "sound/ButtonSe.h"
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

namespace {
// A white card with the movie on the left and the app's name beside it, the whole card one tap target.
ViralBanner* BuildViralBanner(Transform* parent, Vec2 pos) {
    const Vec2 size{560, 132};
    auto* root = UiBuilder::Node("ViralBanner", parent, pos, size);
    Transform* tr = &root->transform();
    UiBuilder::Panel("Card", tr, {0, 0}, size)->raycastTarget = false;
    // The whole card takes the tap, over the pictures and texts that take none.
    auto* target = UiBuilder::Stretched("TapArea", tr);
    target->AddComponent<CommonLibrary::GraphicCast>();
    auto* button = target->AddComponent<UiButton>();

    auto* movie = UiBuilder::Node("Movie", tr, {-size.x / 2 + 12 + 96, 0}, {192, 108});
    auto* picture = movie->AddComponent<UiRawImage>();
    picture->color = Color::FromRgb(0xD8F1FF);  // until the first picture arrives, and when there is none
    auto* player = movie->AddComponent<VideoPlayer>();
    player->targetImage = picture;

    auto* caption = UiBuilder::Localize(UiBuilder::Label("CaptionText", tr, {110, 34}, {300, 36},
                                                         "おすすめアプリ", 24, Color::FromRgb(0x78909C)),
                                        "Banner.Caption");
    caption->alignment = TextAlign::Left;
    auto* name = UiBuilder::Label("AppNameText", tr, {110, -12}, {300, 56}, "", 34);
    name->bold = true;
    name->alignment = TextAlign::Left;

    auto* banner = root->AddComponent<ViralBanner>();
    banner->videoPlayer = player;
    banner->appNameText = name;
    banner->button = button;
    banner->viralBannerMaster = Resources::Load<ViralBannerMaster>(ViralBanner::MASTER_ASSET);
    return banner;
}

}  // namespace

TitleUi* TitleUi::Build(Transform* parent) {
    auto* root = UiBuilder::Stretched("Title", parent);
    auto* ui = root->AddComponent<TitleUi>();
    Transform* tr = &root->transform();

    // Coin badge and play count, top left.
    UiBuilder::Panel("CoinBadge", tr, {-200, 590}, {280, 84});
    UiBuilder::Image("CoinIcon", tr, {-300, 590}, {60, 60}, "coin", Color::FromRgb(0xFFC83D))->raycastTarget =
        false;
    // The number starts a clear gap after the icon's rim.
    auto* coin = UiBuilder::Label("CoinAmountText", tr, {-148, 590}, {180, 70}, "0", 44);
    coin->bold = true;
    coin->alignment = TextAlign::Left;
    ui->coinAmountText = coin;
    auto* plays = UiBuilder::OutlinedLabel("PlayCountText", tr, {-190, 505}, {320, 50}, "", 32);
    plays->alignment = TextAlign::Left;
    ui->playCountText = plays;

    // The game's name over the arena, above the player the title camera frames below it.
    auto* logo = UiBuilder::OutlinedLabel("Logo", tr, {0, 385}, {700, 160}, "SKIRMORA", 120);
    logo->outlineWidth = 5;
    UiBuilder::Localize(UiBuilder::OutlinedLabel("Tagline", tr, {0, 290}, {600, 50}, "アリーナバトル", 36),
                        "Title.Tagline");

    // The panel in the lower third: name field above the three buttons, lifted clear of the promotion
    // card and the banner strip below it.
    constexpr float PANEL_LIFT = 265;
    UiBuilder::Panel("Panel", tr, {0, -440 + PANEL_LIFT}, {680, 360});
    UiBuilder::Localize(UiBuilder::Label("NameCaption", tr, {0, -310 + PANEL_LIFT}, {560, 44}, "なまえ", 28,
                                         Color::FromRgb(0x78909C)),
                        "Title.NameCaption");
    auto* fieldBack = UiBuilder::Image("NameInputField", tr, {0, -375 + PANEL_LIFT}, {560, 92}, "panel",
                                       Color::FromRgb(0xECEFF1));
    fieldBack->cornerRadius = 20;
    auto* field = fieldBack->gameObject().AddComponent<UiInputField>();
    field->characterLimit = NAME_CHARACTER_LIMIT;
    field->placeholder = "なまえを入力";
    fieldBack->gameObject().AddComponent<CommonLibrary::LocalizationHelper>()->categoryAndKey =
        "Title.NamePlaceholder";
    auto* fieldStyle = fieldBack->gameObject().AddComponent<UiText>();
    fieldStyle->fontSize = 40;
    fieldStyle->color = Color::FromRgb(UiBuilder::TEXT_DARK);
    ui->nameInputField = field;

    ui->charaSelectButton = UiBuilder::Button("CharaSelectButton", tr, {-215, -510 + PANEL_LIFT}, {190, 110},
                                              "キャラ", UiBuilder::SECONDARY, 0x1F6FBF, 40);
    UiBuilder::Localize(ui->charaSelectButton.get(), "Title.CharaButton");
    ui->settingsButton = UiBuilder::Button("SettingButton", tr, {-45, -510 + PANEL_LIFT}, {110, 110}, "設定",
                                           UiBuilder::SECONDARY, 0x1F6FBF, 34);
    // "Settings" needs a smaller size to fit the square button.
    UiBuilder::LocalizeWith(UiBuilder::CaptionOf(ui->settingsButton.get()), "Settings", 22);
    ui->startButton = UiBuilder::Button("StartButton", tr, {175, -510 + PANEL_LIFT}, {270, 110}, "スタート",
                                        UiBuilder::PRIMARY, UiBuilder::PRIMARY_OUTLINE, 48);
    // Picking a character and opening the settings are choices; starting the match is the confirmation.
    using SeType = CommonLibrary::SoundEffectManager::SoundEffectType;
    ui->charaSelectButton->gameObject().AddComponent<CommonLibrary::ButtonSe>(SeType::Select);
    ui->settingsButton->gameObject().AddComponent<CommonLibrary::ButtonSe>(SeType::Select);
    ui->startButton->gameObject().AddComponent<CommonLibrary::ButtonSe>(SeType::Ok);
    UiBuilder::Localize(ui->startButton.get(), "Title.StartButton");
    ui->viralBanner = BuildViralBanner(tr, {0, -667 + 160 + 12 + 66});
    // The top and bottom blocks keep to their edges inside a safe area; the arena between them gives way.
    UiBuilder::PinToEdge(
        tr,
        {"CoinBadgeShadow", "CoinBadge", "CoinIcon", "CoinAmountText", "PlayCountText", "Logo", "Tagline"},
        1);
    UiBuilder::PinToEdge(tr,
                         {"PanelShadow", "Panel", "NameCaption", "NameInputField", "CharaSelectButton",
                          "SettingButton", "StartButton", "ViralBanner"},
                         0);
    root->SetActive(false);
    return ui;
}

}  // namespace Skirmora

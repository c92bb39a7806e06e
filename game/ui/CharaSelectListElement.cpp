// The row's watches, its tap (mark or buy) and its template.
#include "ui/CharaSelectListElement.h"

#include <algorithm>
#include <cmath>

#include "chara/PlayableCharaData.h"
#include "chara/PlayableCharaManager.h"
#include "common/ReactiveHelpers.h"
#include "data/GameManager.h"
#include "engine/core/base/Trace.h"
#include "engine/core/scene/GameObject.h"
#include "master/LocalizationManager.h"
#include "services/MetricsManager.h"
#include "ui/CharaPortrait.h"
#include "ui/UiBuilder.h"

namespace Skirmora {
using namespace eng;

namespace {
constexpr unsigned ROW_FACE = 0xF4F7FB;
constexpr unsigned SELECTED = 0xFF8A00;
constexpr unsigned AFFORDABLE = 0xFF8A00;
constexpr unsigned UNAFFORDABLE = 0x78909C;

// Five pips each for running speed and bullet power, scaled over the range the table uses.
std::string Pips(float value, float low, float high) {
    const int n = std::clamp(static_cast<int>(std::lround(1 + 4 * (value - low) / (high - low))), 1, 5);
    std::string s;
    for (int i = 0; i < 5; ++i) s += i < n ? "●" : "○";
    return s;
}

// The table's line ("速さ{0}  力{1}") with the two rows of pips in place of {0} and {1}.
std::string StatsLine(const CharaMaster::Param& row) {
    std::string line = CommonLibrary::LocalizationManager::GetLocalizedString("CharaSelect", "Stats");
    for (const auto& [mark, pips] : {std::pair{"{0}", Pips(row.MoveSpeed(), 3.2f, 5.7f)},
                                     std::pair{"{1}", Pips(row.BulletPower(), 0.7f, 1.55f)}})
        if (const size_t at = line.find(mark); at != std::string::npos) line.replace(at, 3, pips);
    return line;
}
}  // namespace

void CharaSelectListElement::Setup(const PlayableCharaData& charaData, std::function<void()> onChanged) {
    data = &charaData;
    onCharaChanged = std::move(onChanged);
    charaId = charaData.Id();
    gameObject().SetName("Chara" + std::to_string(charaId));
    if (UiText* t = charaNameText.get()) t->text = charaData.CharaMaster().Name();
    if (Transform* holder = transform().Find("PortraitHolder"))
        CharaPortrait::Build("Portrait", holder, {0, 0}, {124, 150},
                             charaData.CharaMaster().CharaResourceName(), false);
    // The name sits above the character's speed and power, or above the condition tag while locked.
    if (UiText* t = charaNameText.get()) t->gameObject().GetComponent<UiRect>()->anchoredPosition.y = 26;
    if (Transform* s = transform().Find("StatsText")) {
        UiText* stats = s->gameObject().GetComponent<UiText>();
        stats->text = StatsLine(charaData.CharaMaster());
        // The English words are wider than the two kanji: a smaller size keeps the line on one row.
        stats->fontSize = CommonLibrary::LocalizationManager::IsJapanese() ? 24 : 20;
    }

    Ref<CharaSelectListElement> self(this);
    const PlayableCharaData* watched = &charaData;
    AddTo(ObserveEveryValueChanged([watched] {
              return watched->IsUnlocked();
          }).Subscribe([self](const bool& on) {
        CharaSelectListElement* s = self.get();
        if (!s) return;
        if (GameObject* cover = s->lockedObj.get()) cover->SetActive(!on);
        // The condition tag takes the stats' place while the character is locked.
        if (Transform* stats = s->transform().Find("StatsText")) stats->gameObject().SetActive(on);
    }),
          *this);
    if (!charaData.IsUnlocked())
        if (UiText* t = unlockConditionText.get()) t->text = charaData.GetUnlockCondition();
    // A coin row shows at a glance whether the coins are there: an orange tag, or a grey one.
    if (charaData.IsUnlockConditionCoin()) {
        AddTo(ObserveEveryValueChanged([self] {
                  const CharaSelectListElement* s = self.get();
                  return s && s->IsAffordable();
              }).Subscribe([self](const bool& affordable) {
            if (CharaSelectListElement* s = self.get())
                if (UiImage* tag = s->priceTag.get())
                    tag->color = Color::FromRgb(affordable ? AFFORDABLE : UNAFFORDABLE);
        }),
              *this);
    } else if (UiImage* tag = priceTag.get()) {
        tag->color = Color::FromRgb(0x546E7A);
    }
    AddTo(CommonLibrary::OnClickAsObservableWithFrame(button.get(), 30).Subscribe([self](const Unit&) {
        if (CharaSelectListElement* s = self.get()) s->OnClicked();
    }),
          *this);
}

bool CharaSelectListElement::IsAffordable() const {
    return data && !data->IsUnlocked() && data->IsUnlockConditionCoin() &&
           CommonLibrary::GameManager::Instance()->PlayerInfo().Coin() >=
               data->CharaMaster().UnlockConditionCount();
}

void CharaSelectListElement::OnClicked() {
    if (!data) return;
    if (data->IsUnlocked()) {
        if (onCharaChanged) onCharaChanged();
        return;
    }
    if (!IsAffordable()) return;  // locked by plays, by nothing, or too few coins: no message, no change
    CommonLibrary::GameManager* manager = CommonLibrary::GameManager::Instance();
    const int price = data->CharaMaster().UnlockConditionCount();
    manager->PlayerInfo().DecreaseCoin(price);
    manager->AddChara(CommonLibrary::OwnedCharaData(*data));
    PlayableCharaManager::Instance()->SetUnlocked(charaId);
    manager->SaveData();
    if (MetricsManager* metrics = MetricsManager::Instance()) metrics->SendCharaReleaseEvent(charaId);
    Trace::Emit("coins_spent", Json{{"amount", price}, {"left", manager->PlayerInfo().Coin()}});
    Trace::Emit("chara_unlocked", Json{{"id", charaId}, {"by", "coin"}});
}

void CharaSelectListElement::SetSelected(bool isSelected) {
    if (GameObject* mark = selectedImage.get()) mark->SetActive(isSelected);
}

GameObject* CharaSelectListElement::BuildTemplate(Transform* parent) {
    auto* root = UiBuilder::Node("CharaSelectListElement", parent, {0, 0}, {ROW_WIDTH, ROW_HEIGHT});
    auto* row = root->AddComponent<CharaSelectListElement>();
    Transform* tr = &root->transform();
    const Vec2 face(ROW_WIDTH - 12, ROW_HEIGHT - 16);
    const Vec2 portraitAt(-ROW_WIDTH / 2 + 86, 0);

    // Drawn in this order: the face, the mark, the portrait, the name, and the cover over all of them.
    auto* back = UiBuilder::Image("Button", tr, {0, 0}, face, "panel", Color::FromRgb(ROW_FACE));
    back->cornerRadius = 24;
    row->button = back->gameObject().AddComponent<UiButton>();

    auto* selected = UiBuilder::Node("SelectedImage", tr, {0, 0}, {ROW_WIDTH, ROW_HEIGHT});
    auto* tint = UiBuilder::Image("Tint", &selected->transform(), {0, 0}, face, "panel",
                                  Color::FromRgb(SELECTED, 0.22f));
    tint->cornerRadius = 24;
    tint->raycastTarget = false;
    UiBuilder::Image("Check", &selected->transform(), {ROW_WIDTH / 2 - 60, 0}, {68, 68}, "circle",
                     Color::FromRgb(SELECTED))
        ->raycastTarget = false;
    UiBuilder::Label("CheckMark", &selected->transform(), {ROW_WIDTH / 2 - 60, 2}, {68, 68}, "✓", 42,
                     Color::White())
        ->bold = true;
    row->selectedImage = selected;

    UiBuilder::Image("PortraitBack", tr, portraitAt, {136, 136}, "circle", Color::FromRgb(0xDCEBFA))
        ->raycastTarget = false;
    UiBuilder::Node("PortraitHolder", tr, portraitAt, {124, 150});
    auto* stats = UiBuilder::Label("StatsText", tr, {50, -34}, {320, 40}, "", 24, Color::FromRgb(0x78909C));
    stats->alignment = TextAlign::Left;
    auto* name = UiBuilder::Label("CharaNameText", tr, {40, 0}, {300, 70}, "", 44);
    name->bold = true;
    name->alignment = TextAlign::Left;
    row->charaNameText = name;

    // The cover: the row greyed, the portrait darkened under a lock, and the condition on a tag.
    auto* cover = UiBuilder::Node("LockedObj", tr, {0, 0}, {ROW_WIDTH, ROW_HEIGHT});
    auto* shade = UiBuilder::Image("Shade", &cover->transform(), {0, 0}, face, "panel",
                                   Color::FromRgb(0x546E7A, 0.25f));
    shade->cornerRadius = 24;
    shade->raycastTarget = false;
    UiBuilder::Image("PortraitShade", &cover->transform(), portraitAt, {136, 136}, "circle",
                     Color::FromRgb(0x263238, 0.45f))
        ->raycastTarget = false;
    // A padlock badge on the portrait's lower right: the character stays recognisable behind it.
    const Vec2 lockAt = portraitAt + Vec2(44, -40);
    UiBuilder::Image("LockBadge", &cover->transform(), lockAt, {64, 64}, "circle", Color::FromRgb(0x37474F))
        ->raycastTarget = false;
    UiBuilder::Image("LockShackle", &cover->transform(), lockAt + Vec2(0, 9), {28, 28}, "ring",
                     Color::FromRgb(0xFFC83D))
        ->raycastTarget = false;
    auto* lockBody = UiBuilder::Image("LockBody", &cover->transform(), lockAt + Vec2(0, -7), {36, 26},
                                      "panel", Color::FromRgb(0xFFC83D));
    lockBody->cornerRadius = 6;
    lockBody->raycastTarget = false;
    auto* tag = UiBuilder::Image("PriceTag", &cover->transform(), {60, -38}, {310, 56}, "panel",
                                 Color::FromRgb(UNAFFORDABLE));
    tag->cornerRadius = 28;
    tag->raycastTarget = false;
    row->priceTag = tag;
    auto* condition = UiBuilder::Label("UnlockConditionText", &cover->transform(), {60, -36}, {300, 50}, "",
                                       30, Color::White());
    condition->bold = true;
    row->unlockConditionText = condition;
    row->lockedObj = cover;
    return root;
}

}  // namespace Skirmora

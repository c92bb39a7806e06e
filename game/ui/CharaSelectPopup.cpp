// Building the rows, keeping the mark on the chosen row, OK, and the list's template.
#include "ui/CharaSelectPopup.h"

#include <memory>

#include "chara/PlayableCharaManager.h"
#include "common/ReactiveHelpers.h"
#include "data/GameManager.h"
#include "engine/core/scene/GameObject.h"
#include "engine/core/scene/Resources.h"
#include "ui/CharaSelectListElement.h"
#include "ui/PopupFrame.h"
#include "ui/UiBuilder.h"

namespace Skirmora {
using namespace eng;

namespace {
// Fills a scrolling list with one row per character, keeps the mark on the row that matches the
// tentative choice, and reports through OK whether that choice differs from the id SetUp was
// given. BuildTemplate makes the object tree and stores references to it; SetUp then hangs the
// rows under the stored content rect and subscribes to the values on show. A tap on an unlocked
// row only writes tempSelectCharaId, and a watch on that field moves the mark, so rows need not
// know of one another. SetUp adds rows and subscriptions and clears none, so it expects one call
// per popup.
constexpr float LIST_PADDING = 10;
}

CharaSelectListElement* CharaSelectPopup::RowOf(int charaId) const {
    for (const auto& row : charaSelectElementList)
        if (CharaSelectListElement* r = row.get(); r && r->CharaId() == charaId) return r;
    return nullptr;
}

void CharaSelectPopup::SetUp(int currentCharaId, std::function<void(bool)> onCharaSelected) {
    // Starting from the current id means that OK without any tap reports false.
    tempSelectCharaId = currentCharaId;
    UiRect* holder = itemHolderTr.get();
    Ref<CharaSelectPopup> self(this);
    if (holder) {
        int index = 0;
        for (const PlayableCharaData& chara : PlayableCharaManager::Instance()->CharaList()) {
            GameObject* go = Resources::Instantiate(listElementTemplate, &holder->transform());
            auto* row = go ? go->GetComponent<CharaSelectListElement>() : nullptr;
            // Skipping before ++index means a row that could not be made leaves no gap in the
            // list.
            if (!row) continue;
            // Rows hang from the top of the list, one under another.
            auto* rect = go->GetComponent<UiRect>();
            rect->anchorMin = rect->anchorMax = {0.5f, 1};
            // With a pivot in the row's middle, row 0 sits at -10 - 168 * 0.5 = -94 and row 1 at
            // -10 - 168 * 1.5 = -262.
            rect->anchoredPosition = {
                0, -LIST_PADDING - CharaSelectListElement::ROW_HEIGHT * (static_cast<float>(index) + 0.5f)};
            const int id = chara.Id();
            // Setup keeps the address of chara, so the manager's list must not move its elements
            // while rows live. The callback runs only for an unlocked character: a tap that buys
            // one leaves the choice alone, and a second tap selects it.
            row->Setup(chara, [self, id] {
                if (CharaSelectPopup* s = self.get()) s->tempSelectCharaId = id;
            });
            charaSelectElementList.emplace_back(row);
            ++index;
        }
        // Only rows really made are counted: three give 168 * 3 + 20 = 524.
        holder->sizeDelta.y =
            CharaSelectListElement::ROW_HEIGHT * static_cast<float>(index) + 2 * LIST_PADDING;
    }
    AddTo(ObserveEveryValueChanged([self] {
              const CharaSelectPopup* s = self.get();
              return s ? s->tempSelectCharaId : 0;
          }).Subscribe([self](const int& id) {
        if (CharaSelectPopup* s = self.get())
            for (const auto& row : s->charaSelectElementList)
                if (CharaSelectListElement* r = row.get()) r->SetSelected(r->CharaId() == id);
    }),
          *this);
    Ref<UiText> coins = coinAmountText;
    AddTo(ObserveEveryValueChanged([] {
              return CommonLibrary::GameManager::Instance()->PlayerInfo().CoinForDisplay();
          }).Subscribe([coins](const int& v) {
        if (UiText* t = coins.get()) t->text = std::to_string(v);
    }),
          *this);
    auto selected = std::make_shared<std::function<void(bool)>>(std::move(onCharaSelected));
    AddTo(CommonLibrary::OnClickAsObservableWithFrame(okButton.get(), 30)
              .Subscribe([self, selected, currentCharaId](const Unit&) {
                  CharaSelectPopup* s = self.get();
                  if (!s) return;
                  // Compares with the id from opening, not with the last tap: opened on 3, tapping
                  // 5 and then 3 again reports false. The callback runs before Hide.
                  if (*selected) (*selected)(s->tempSelectCharaId != currentCharaId);
                  s->Hide();
              }),
          *this);
}

GameObject* CharaSelectPopup::BuildTemplate(Transform* parent) {
    PopupFrame f = PopupFrame::Build("CharaSelectPopup", parent, {680, 1160}, "キャラクター", true, -10);
    UiBuilder::Localize(f.title, "Popup.CharaSelectTitle");
    auto* popup = f.root->AddComponent<CharaSelectPopup>();
    Transform* w = f.window;

    // The coin balance under the title.
    auto* badge = UiBuilder::Image("CoinBadge", w, {0, 455}, {260, 64}, "panel", Color::FromRgb(0xFFF4D6));
    badge->cornerRadius = 32;
    badge->raycastTarget = false;
    UiBuilder::Image("CoinIcon", w, {-90, 455}, {48, 48}, "coin", Color::FromRgb(0xFFC83D))->raycastTarget =
        false;
    auto* coins = UiBuilder::Label("CoinAmountText", w, {20, 455}, {180, 56}, "0", 38);
    coins->bold = true;
    popup->coinAmountText = coins;

    // The scrolling list: a viewport that clips, the content the rows hang from.
    auto* well = UiBuilder::Image("ListWell", w, {0, -20}, {620, 840}, "panel", Color::FromRgb(0xE3ECF5));
    well->cornerRadius = 26;
    well->raycastTarget = false;
    auto* list = UiBuilder::Image("List", w, {0, -20}, {610, 830}, "", Color{1, 1, 1, 0});
    auto* scroll = list->gameObject().AddComponent<UiScrollRect>();
    auto* content = GameObject::Create("Content", &list->transform());
    auto* contentRect = content->AddComponent<UiRect>();
    // Anchored along the viewport's top edge with a top pivot, the content takes the viewport's
    // width and grows downwards when SetUp sets its height.
    contentRect->anchorMin = {0, 1};
    contentRect->anchorMax = {1, 1};
    contentRect->pivot = {0.5f, 1};
    contentRect->sizeDelta = {0, 0};
    scroll->content = contentRect;
    popup->scrollRect = scroll;
    popup->itemHolderTr = contentRect;

    popup->okButton = UiBuilder::Button("OkButton", w, {0, -510}, {400, 104}, "決定", UiBuilder::PRIMARY,
                                        UiBuilder::PRIMARY_OUTLINE, 44);
    UiBuilder::Localize(popup->okButton.get(), "Popup.CharaSelectButton");
    popup->closeButton = f.cornerClose;
    popup->closeWhenOutsideTapped = true;
    return f.root;
}

}  // namespace Skirmora

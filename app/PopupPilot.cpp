// Popup answers after a reading time drawn from the game's seeded generator, through the popups' own
// buttons.
#include "PopupPilot.h"

#include "ScriptPlayer.h"
#include "chara/PlayableCharaManager.h"
#include "data/GameManager.h"
#include "engine/core/base/Random.h"
#include "engine/core/scene/GameObject.h"
#include "engine/core/ui/EventSystem.h"
#include "engine/core/ui/UiElements.h"
#include "engine/core/ui/UiRect.h"
#include "ui/CharaGetPopup.h"
#include "ui/CharaSelectListElement.h"
#include "ui/CharaSelectPopup.h"
#include "ui/ReviewRequestPopup.h"

namespace app {
using namespace eng;
using namespace Skirmora;

namespace {
constexpr float SHOP_CHANCE = 0.35f;

// The topmost popup under the holder that is not already closing.
PopupBase* TopPopup(GameObject* holder) {
    if (!holder) return nullptr;
    const auto& children = holder->transform().children();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (auto* popup = (*it)->gameObject().GetComponent<PopupBase>(); popup && !popup->IsHiding())
            return popup;
    return nullptr;
}

bool AnyPopup(GameObject* holder) { return holder && !holder->transform().children().empty(); }

// The cheapest locked coin character the coins pay for, in table order among equals; 0 for none.
int CheapestAffordable() {
    const int coins = CommonLibrary::GameManager::Instance()->PlayerInfo().Coin();
    int best = 0, bestPrice = 0;
    for (const PlayableCharaData& c : PlayableCharaManager::Instance()->CharaList()) {
        const int price = c.CharaMaster().UnlockConditionCount();
        if (c.IsUnlocked() || !c.IsUnlockConditionCoin() || price > coins) continue;
        if (best == 0 || price < bestPrice) best = c.Id(), bestPrice = price;
    }
    return best;
}
}  // namespace

bool PopupPilot::Reachable(UiButton* button) {
    if (!button || !button->interactable || !button->isActiveAndEnabled()) return false;
    const auto* rect = button->gameObject().GetComponent<UiRect>();
    if (!rect) return true;
    const Vec2 screen = CanvasFit::ForScreen().ToScreen(rect->VisibleRect().center());
    for (GameObject* hit = EventSystem::HitTest(screen); hit;
         hit = hit->transform().parent() ? &hit->transform().parent()->gameObject() : nullptr)
        if (hit->GetComponent<UiButton>()) return hit == &button->gameObject();
    return false;
}

// Nothing to buy draws nothing: runs that cannot shop replay as they did before the list existed.
bool PopupPilot::WantsToShop() { return CheapestAffordable() != 0 && Random::Value() < SHOP_CHANCE; }

void PopupPilot::Tap(UiButton* button) {
    if (Reachable(button)) button->Click();
}

bool PopupPilot::Step(double now) {
    // Looking through the popups changes nothing: one look at the holder serves both questions.
    GameObject* holder = holder_.Find();
    PopupBase* popup = TopPopup(holder);
    if (!popup) {
        actAt_ = -1;
        return AnyPopup(holder);  // one still playing its hide animation
    }
    if (actAt_ < 0) actAt_ = now + Random::Range(0.5f, 1.2f);
    if (now < actAt_) return true;
    actAt_ = -1;
    if (auto* get = dynamic_cast<CharaGetPopup*>(popup)) {
        Tap(charaGets_++ % 2 == 0 ? get->changeCharaButton.get() : get->closeButton.get());
    } else if (auto* review = dynamic_cast<ReviewRequestPopup*>(popup)) {
        Tap(reviews_++ % 2 == 0 ? review->okButton.get() : review->closeButton.get());
    } else if (dynamic_cast<CharaSelectPopup*>(popup)) {
        AnswerCharaSelect(popup);
    } else {
        Tap(popup->closeButton.get());
    }
    return true;
}

void PopupPilot::AnswerCharaSelect(Object* object) {
    auto* popup = static_cast<CharaSelectPopup*>(object);
    if (shopTarget_ == 0) shopTarget_ = CheapestAffordable();
    CharaSelectListElement* row = shopTarget_ ? popup->RowOf(shopTarget_) : nullptr;
    if (!row) {
        shopTarget_ = 0;
        Tap(popup->closeButton.get());
        return;
    }
    // Scroll the row into view as a finger would, then buy it, mark it and confirm.
    if (UiScrollRect* scroll = popup->scrollRect.get())
        scroll->ScrollIntoView(*row->gameObject().GetComponent<UiRect>());
    if (popup->TempSelectCharaId() == shopTarget_) {
        shopTarget_ = 0;
        Tap(popup->okButton.get());
        return;
    }
    Tap(row->button.get());  // the first tap buys, the next one marks
}

}  // namespace app

// The pilot and the ads: it always closes interstitials, sometimes takes the video bonus, and lets a video
// run to its end. Its choices draw from the game's seeded generator like the rest of the pilot.
#include "Bot.h"
#include "PopupPilot.h"
#include "ScriptPlayer.h"
#include "engine/core/base/Random.h"
#include "engine/core/services/AdOverlay.h"
#include "engine/core/ui/UiElements.h"

namespace app {
using namespace eng;

namespace {
constexpr float BONUS_CHANCE = 0.5f;

UiButton* ClickableButton(KnownPath& path) {
    GameObject* go = path.Find();
    if (!go || !go->activeInHierarchy()) return nullptr;
    auto* b = go->GetComponent<UiButton>();
    return PopupPilot::Reachable(b) ? b : nullptr;  // never through a popup or the fade
}
}  // namespace

bool Bot::HandleAds(double now) {
    GameObject* overlay = GameObjectPath::Find(AdOverlay::FULL_SCREEN_NAME);
    if (!overlay || !overlay->activeInHierarchy()) {
        adCloseAt_ = -1;
        return false;
    }
    auto* ad = overlay->GetComponent<AdOverlay>();
    // A video is watched to its end: it closes itself then.
    if (!ad || ad->Format() == AdFormat::Rewarded) return true;
    UiButton* close = ClickableButton(adCloseButton_);
    if (!close) return true;
    if (adCloseAt_ < 0) adCloseAt_ = now + Random::Range(0.5f, 1.5f);
    if (now >= adCloseAt_) {
        close->Click();
        adCloseAt_ = -1;
    }
    return true;
}

void Bot::PressBonus(double now) {
    UiButton* bonus = ClickableButton(bonusButton_);
    if (!bonus) {
        bonusDecided_ = false;
        bonusAt_ = -1;
        return;
    }
    if (!bonusDecided_) {
        bonusDecided_ = true;
        bonusAt_ = Random::Value() < BONUS_CHANCE ? now + Random::Range(0.3f, 0.9f) : -1;
    }
    if (bonusAt_ >= 0 && now >= bonusAt_) {
        bonus->Click();
        bonusAt_ = -1;
    }
}

}  // namespace app

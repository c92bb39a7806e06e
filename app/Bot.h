// The pilot of --bot: plays for the player through the paths a person uses — taps on the title's start,
// the result's next and bonus buttons and an interstitial's close button, answers to popups (PopupPilot),
// and one finger that swipes towards opponents, away from edges and sinking tiles, and lifts to fire.
#pragma once
#include <vector>

#include "PopupPilot.h"
#include "engine/core/scene/Math.h"
#include "engine/core/scene/Object.h"

namespace Skirmora {
class CharaControllerBase;
}

namespace app {

class Bot {
public:
    // Once per frame, in the input step, before the touches are turned into phases.
    void Step();

private:
    void PressButtons(double now);
    // Ads (BotAds.cpp): closes an interstitial once its close button shows, watches a video to its end,
    // and true while a full-screen ad covers the game, which then gets no other touch.
    bool HandleAds(double now);
    // Takes the result screen's video bonus about every other match.
    void PressBonus(double now);
    void Steer(double now);
    void Lift();
    // The characters of the match, looked up again when a match starts or one of them is gone.
    void RefreshCharacters(bool inGame);

    std::vector<eng::Ref<Skirmora::CharaControllerBase>> charas_;
    std::vector<Skirmora::CharaControllerBase*> others_;  // reused every frame
    bool charasInGame_ = false;

    PopupPilot popups_;
    bool shopDecided_ = false;
    bool shopping_ = false;  // the character list is to be opened as soon as the title is uncovered
    double titleSeenAt_ = -1;
    double resultSeenAt_ = -1;
    double adCloseAt_ = -1;
    double bonusAt_ = -1;
    bool bonusDecided_ = false;
    bool fingerDown_ = false;
    bool liftedLastFrame_ = false;
    eng::Vec2 finger_{0, 0};
};

}  // namespace app

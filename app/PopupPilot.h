// The pilot's answers to popups: it takes or closes the new-character popup (in turn, so both paths
// run in a long soak), accepts or closes the review request, sometimes shops in the character list for
// the cheapest coin character it can afford, and closes anything else. While a popup is open the pilot
// presses nothing behind it.
#pragma once

#include "KnownPath.h"
#include "engine/core/scene/Object.h"

namespace eng {
class UiButton;
}

namespace app {

class PopupPilot {
public:
    // Once per frame before the pilot's other taps; true while a popup is open (the screens behind it
    // wait).
    bool Step(double now);
    // Called once each time a title screen is ready: decides whether to shop before starting.
    bool WantsToShop();

    // True when a tap at the button's centre would reach it: shown, interactable and not covered by a
    // popup or the fade.
    static bool Reachable(eng::UiButton* button);

private:
    void AnswerCharaSelect(eng::Object* popup);
    void Tap(eng::UiButton* button);

    KnownPath holder_{"PopupManager/PopupHolder"};
    double actAt_ = -1;  // when the next answer is given; -1 while none is pending
    int charaGets_ = 0;
    int reviews_ = 0;
    int shopTarget_ = 0;  // the character being bought and chosen, 0 for none
};

}  // namespace app

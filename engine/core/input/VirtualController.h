// The gamepad as the game sees it, shared by the window's controllers and the script player: the left
// stick drags a finger across the screen and the A and B buttons press a screen's marked buttons.
#pragma once
#include "engine/core/scene/Math.h"

namespace eng {

class UiButton;

enum class PadButton { A, B };

// The stick is a finger: it goes down at the screen's centre when the stick leaves the dead zone, is
// dragged each frame in the stick's direction (faster the further it leans) and lifts when the stick
// comes back to the centre. The game sees an ordinary swipe, so the swipe rules apply unchanged.
class VirtualController {
public:
    // The finger goes down beyond DEAD_ZONE and lifts below RELEASE_ZONE: a stick resting near the
    // edge of the dead zone does not flicker the finger up and down.
    static constexpr float DEAD_ZONE = 0.3f;
    static constexpr float RELEASE_ZONE = 0.2f;
    // Screen heights per second that a fully leaning stick drags the finger: fast enough that the
    // swipe's trailing point follows a turn of the stick within a frame or two.
    static constexpr float DRAG_SCREENS_PER_SECOND = 2.0f;

    // x to the right, y up, each -1 … 1; a longer vector is cut to length 1.
    static void SetStick(Vec2 stick);
    static Vec2 Stick();
    // Clicks the topmost reachable button marked for A (default) or B (cancel), as a tap on it would;
    // nullptr when no such button can be reached (covered, hidden or not interactable).
    static UiButton* Press(PadButton button);
    // Moves the stick's finger for this frame; Input::BeginFrame calls it before it derives the phases.
    static void BeginFrame();
    static bool FingerDown();
    static void ResetForTests();
};

}  // namespace eng

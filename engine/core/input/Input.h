// This frame's touches with their phases, in screen pixels with the origin at the bottom left.
#pragma once
#include <vector>

#include "engine/core/scene/Math.h"

namespace eng {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position{0, 0};
};

// A source of finger positions (the window's mouse and touch events, or the script player). It reports
// where each finger is and whether it is down; Input turns that into phases once per frame.
class Input {
public:
    // The finger the gamepad's stick drags: numbered above any real finger, so a real touch is the
    // first one; it steers the character and never presses the screen's buttons.
    static constexpr int STICK_FINGER = 1000;

    static const std::vector<Touch>& touches();
    static int touchCount() { return static_cast<int>(touches().size()); }
    static Touch GetTouch(int i) { return touches().at(static_cast<size_t>(i)); }

    // The backend reports the raw finger state; BeginFrame derives this frame's phases from it.
    static void SetFinger(int fingerId, bool down, Vec2 position);
    static void BeginFrame();
    static void ResetForTests();
};

}  // namespace eng

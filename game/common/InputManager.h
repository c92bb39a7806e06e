// Static questions about this frame's touches (the first finger, one or two fingers); touches only.
#pragma once
#include "engine/core/scene/Math.h"

namespace CommonLibrary {

class InputManager {
public:
    InputManager() = delete;

    // At least one touch, and the first one went down this frame.
    static bool IsBeganSingleTap();
    // At least one touch, and the first one was lifted this frame.
    static bool IsEndSingleTap();
    // The first touch's position in screen pixels (origin bottom left); (0, 0) without a touch.
    static eng::Vec2 SinglePosition();
    // Exactly one touch.
    static bool IsSingleTap();
    // At least one touch: a single finger already counts.
    static bool IsMoreThanSingleTap();
    // Exactly two touches.
    static bool IsDoubleTap();
    // Pixels between the two touches when there are exactly two; 0 otherwise.
    static float DoubleDistance();
};

}  // namespace CommonLibrary

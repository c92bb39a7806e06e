// Routes touches to the user interface: the topmost raycast target under a finger gets the press, and
// lifting the finger over the same element clicks it. A covering overlay therefore takes every touch.
#pragma once
#include "engine/core/scene/Math.h"

namespace eng {

class GameObject;
class UiInputField;
class UiScrollRect;

class EventSystem {
public:
    // Frame step 1, after the backend has filled the touches.
    static void ProcessTouches();
    // The topmost raycast target at a screen pixel, or nullptr.
    static GameObject* HitTest(Vec2 screenPosition);
    static UiInputField* FocusedInputField();
    // The scroll view holding the topmost element at a screen pixel, or nullptr.
    static UiScrollRect* ScrollRectAt(Vec2 screenPosition);
    // The mouse wheel over a screen pixel: `notches` up (positive) or down; false when no scroll view is
    // there.
    static bool Scroll(Vec2 screenPosition, float notches);
    static void ResetForTests();
};

}  // namespace eng

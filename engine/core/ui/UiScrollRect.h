// A vertical scrolling view: its own rectangle is the viewport, which clips what it holds for drawing and
// touches; `content` hangs from the viewport's top and moves up and down inside it. Fingers drag it (the
// event system turns a press that moves into a drag), the mouse wheel scrolls it.
#pragma once
#include "engine/core/scene/Component.h"
#include "engine/core/ui/UiRect.h"

namespace eng {

class UiScrollRect : public Component {
public:
    // A press that travels this far (canvas units) before lifting drags instead of clicking.
    static constexpr float DRAG_THRESHOLD = 12.0f;

    Ref<UiRect> content;
    // Canvas units one notch of the mouse wheel moves.
    float scrollSensitivity = 80.0f;

    // How far the content is moved up from its top position, canvas units, 0 … MaxScroll().
    float ScrollPosition() const;
    float MaxScroll() const;
    void SetScrollPosition(float position);
    // Positive moves the content up, showing what lies further down; clamped to the ends.
    void ScrollBy(float units) { SetScrollPosition(ScrollPosition() + units); }
    // Scrolls the least that brings `child` (anywhere below the content) fully into view.
    void ScrollIntoView(const UiRect& child);
};

}  // namespace eng

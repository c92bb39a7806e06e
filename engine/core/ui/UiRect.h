// Rectangle of a user-interface element in the 750 × 1334 reference canvas (units, origin bottom-left):
// anchors and pivot relative to the parent rectangle, position and size like a layout editor holds them.
#pragma once
#include "engine/core/scene/Component.h"
#include "engine/core/scene/Math.h"

namespace eng {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
};

class UiRect : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};

    // Canvas-unit rectangle before any animation look is applied.
    Rect LayoutRect() const;
    // With the animator looks of this element and its ancestors (scale about the pivot, offsets): what is
    // drawn and what a touch hits.
    Rect VisibleRect() const;
    // Product of the animator alphas of this element and its ancestors.
    float VisibleAlpha() const;
    Vec2 size() const {
        const Rect r = LayoutRect();
        return {r.width, r.height};
    }

    // Helpers for building screens.
    UiRect& Anchor(Vec2 min, Vec2 max) {
        anchorMin = min;
        anchorMax = max;
        return *this;
    }
    UiRect& At(Vec2 pos, Vec2 size) {
        anchoredPosition = pos;
        sizeDelta = size;
        return *this;
    }
    UiRect& Stretch() {
        anchorMin = {0, 0};
        anchorMax = {1, 1};
        sizeDelta = {0, 0};
        anchoredPosition = {0, 0};
        return *this;
    }

    // A screen pixel to this rectangle's local point (relative to its pivot), in canvas units, given the
    // rectangle's layout (read once when many points are projected in one frame).
    Vec2 ScreenPointToLocalPoint(Vec2 screen, const Rect& layout) const;
    UiRect* ParentRect() const;
};

// The reference canvas fitted into the screen, letter-boxed: canvas unit → screen pixel.
struct CanvasFit {
    float scale = 1;
    Vec2 offset{0, 0};
    static CanvasFit ForScreen();
    Vec2 ToScreen(Vec2 canvas) const { return canvas * scale + offset; }
    Vec2 ToCanvas(Vec2 screen) const { return (screen - offset) / scale; }
};
constexpr float kCanvasWidth = 750.0f;
constexpr float kCanvasHeight = 1334.0f;

}  // namespace eng

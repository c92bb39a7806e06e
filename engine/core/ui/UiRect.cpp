// Rectangle layout: each element resolves against its parent's rectangle, the canvas at the root.
#include "engine/core/ui/UiRect.h"

#include <algorithm>

#include "engine/core/anim/Animator.h"
#include "engine/core/app/Application.h"
#include "engine/core/scene/GameObject.h"

namespace eng {

// Turns anchors, pivots and sizes into canvas rectangles, and fits the canvas into the screen.
// Layout is computed on demand by recursing up to the canvas, with nothing cached, so a changed
// field shows in the next call. Animator looks come on top of the layout and never feed back into
// it.
CanvasFit CanvasFit::ForScreen() {
    CanvasFit f;
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    // The tighter axis decides: a 1000 × 1334 screen gives scale 1 and leaves 125 pixels on the
    // left and right.
    f.scale = std::min(w / kCanvasWidth, h / kCanvasHeight);
    f.offset = Vec2((w - kCanvasWidth * f.scale) * 0.5f, (h - kCanvasHeight * f.scale) * 0.5f);
    return f;
}

UiRect* UiRect::ParentRect() const {
    // Transforms without a UiRect are skipped, so plain grouping objects do not affect layout.
    for (Transform* p = transform().parent(); p; p = p->parent())
        if (auto* r = p->gameObject().GetComponent<UiRect>()) return r;
    return nullptr;
}

Rect UiRect::LayoutRect() const {
    Rect parent{0, 0, kCanvasWidth, kCanvasHeight};
    if (UiRect* p = ParentRect()) parent = p->LayoutRect();
    const Vec2 amin(parent.x + parent.width * anchorMin.x, parent.y + parent.height * anchorMin.y);
    const Vec2 amax(parent.x + parent.width * anchorMax.x, parent.y + parent.height * anchorMax.y);
    // sizeDelta adds to the anchor span: with equal anchors it is the whole size, with stretched
    // anchors 0 means as large as the parent.
    const Vec2 size = (amax - amin) + sizeDelta;
    const Vec2 anchorRef = amin + (amax - amin) * pivot;
    const Vec2 pivotPos = anchorRef + anchoredPosition;
    // The defaults directly under the canvas give pivot (375, 667) and a 100 × 100 rectangle from
    // (325, 617).
    return Rect{pivotPos.x - size.x * pivot.x, pivotPos.y - size.y * pivot.y, size.x, size.y};
}

namespace {
// Applies the looks from the root down to `e`: each animated ancestor scales its subtree about its pivot.
void ApplyLooks(const UiRect* e, Rect& r) {
    if (!e) return;
    ApplyLooks(e->ParentRect(), r);
    const Animator* a = e->gameObject().GetComponent<Animator>();
    if (!a) return;
    const Rect pr = e->LayoutRect();
    const Vec2 pivotPos(pr.x + pr.width * e->pivot.x, pr.y + pr.height * e->pivot.y);
    const float s = a->scale();
    r.x = pivotPos.x + (r.x - pivotPos.x) * s + a->offset().x;
    r.y = pivotPos.y + (r.y - pivotPos.y) * s + a->offset().y;
    r.width *= s;
    r.height *= s;
}
}  // namespace

Rect UiRect::VisibleRect() const {
    Rect r = LayoutRect();
    ApplyLooks(this, r);
    return r;
}

float UiRect::VisibleAlpha() const {
    float alpha = 1;
    for (const UiRect* e = this; e; e = e->ParentRect())
        if (const Animator* a = e->gameObject().GetComponent<Animator>()) alpha *= a->alpha();
    return alpha;
}

Vec2 UiRect::ScreenPointToLocalPoint(Vec2 screen, const Rect& layout) const {
    const Vec2 canvas = CanvasFit::ForScreen().ToCanvas(screen);
    return canvas - Vec2(layout.x + layout.width * pivot.x, layout.y + layout.height * pivot.y);
}

}  // namespace eng

// Scroll position as the content's offset from the viewport's top.
#include "engine/core/ui/UiScrollRect.h"

#include <algorithm>

#include "engine/core/scene/GameObject.h"

namespace eng {

// Stores the scroll position in the content's anchoredPosition.y and keeps it between 0 and the
// height that does not fit the viewport.
float UiScrollRect::ScrollPosition() const {
    const UiRect* c = content.get();
    return c ? c->anchoredPosition.y : 0.0f;
}

float UiScrollRect::MaxScroll() const {
    const UiRect* c = content.get();
    const UiRect* viewport = gameObject().GetComponent<UiRect>();
    if (!c || !viewport) return 0.0f;
    // Content 1200 high in an 800 viewport scrolls 400; shorter content gives 0, which keeps the
    // clamp range valid.
    return std::max(0.0f, c->LayoutRect().height - viewport->LayoutRect().height);
}

void UiScrollRect::SetScrollPosition(float position) {
    UiRect* c = content.get();
    if (!c) return;
    c->anchoredPosition.y = std::clamp(position, 0.0f, MaxScroll());
}

void UiScrollRect::ScrollIntoView(const UiRect& child) {
    const UiRect* viewport = gameObject().GetComponent<UiRect>();
    if (!viewport || !content) return;
    const Rect view = viewport->LayoutRect();
    const Rect r = child.LayoutRect();
    const float top = view.y + view.height;
    if (r.y + r.height > top)
        ScrollBy(-(r.y + r.height - top));
    else if (r.y < view.y)
        ScrollBy(view.y - r.y);
}

}  // namespace eng

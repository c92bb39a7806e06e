// Hit testing walks canvases top to bottom and each tree in reverse drawing order.
#include "engine/core/ui/EventSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/input/Input.h"
#include "engine/core/scene/GameObject.h"
#include "engine/core/ui/UiElements.h"
#include "engine/core/ui/UiRect.h"
#include "engine/core/ui/UiScrollRect.h"

namespace eng {
namespace {
// A finger that is down: the element it went down on, and the scroll view under it, which takes the
// finger over once it travels (then the element is not clicked). A handful of fingers at most, kept in a
// reused list.
struct Press {
    int fingerId = 0;
    Ref<GameObject> target;
    Ref<UiScrollRect> scroll;
    Vec2 start{0, 0};  // canvas units
    Vec2 last{0, 0};
    bool dragging = false;
};
std::vector<Press> gPressed;

Press* PressedBy(int finger) {
    for (Press& p : gPressed)
        if (p.fingerId == finger) return &p;
    return nullptr;
}
Ref<UiInputField> gFocused;

GameObject* HitInTree(GameObject& node, Vec2 canvasPoint) {
    if (!node.activeInHierarchy()) return nullptr;
    // A scroll view clips touches as it clips drawing: what lies outside its viewport cannot be hit.
    if (auto* scroll = node.GetComponent<UiScrollRect>(); scroll && scroll->enabled())
        if (auto* rect = node.GetComponent<UiRect>(); rect && !rect->VisibleRect().Contains(canvasPoint))
            return nullptr;
    const auto& children = node.transform().children();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (GameObject* hit = HitInTree((*it)->gameObject(), canvasPoint)) return hit;
    auto* graphic = node.GetComponent<UiGraphic>();
    auto* rect = node.GetComponent<UiRect>();
    if (graphic && graphic->enabled() && graphic->raycastTarget && rect &&
        rect->VisibleRect().Contains(canvasPoint))
        return &node;
    return nullptr;
}

template <class T>
T* FindUp(GameObject* go) {
    for (Transform* t = go ? &go->transform() : nullptr; t; t = t->parent())
        if (T* c = t->gameObject().GetComponent<T>()) return c;
    return nullptr;
}

GameObject* Interactive(GameObject* hit) {
    if (auto* b = FindUp<UiButton>(hit)) return &b->gameObject();
    if (auto* t = FindUp<UiToggle>(hit)) return &t->gameObject();
    if (auto* f = FindUp<UiInputField>(hit)) return &f->gameObject();
    return nullptr;
}
}  // namespace

GameObject* EventSystem::HitTest(Vec2 screenPosition) {
    static std::vector<Canvas*> canvases;  // reused: a touch tests without the heap
    canvases.clear();
    for (Canvas* canvas : Canvas::All())
        if (canvas->isActiveAndEnabled()) canvases.push_back(canvas);
    // Top first, the earlier made first among equals (an insertion sort: stable, and no buffer).
    for (std::size_t i = 1; i < canvases.size(); ++i)
        for (std::size_t j = i; j > 0 && canvases[j]->sortingOrder > canvases[j - 1]->sortingOrder; --j)
            std::swap(canvases[j], canvases[j - 1]);
    const Vec2 p = CanvasFit::ForScreen().ToCanvas(screenPosition);
    for (Canvas* canvas : canvases)
        if (GameObject* hit = HitInTree(canvas->gameObject(), p)) return hit;
    return nullptr;
}

UiScrollRect* EventSystem::ScrollRectAt(Vec2 screenPosition) {
    GameObject* hit = HitTest(screenPosition);
    auto* scroll = FindUp<UiScrollRect>(hit);
    return scroll && scroll->isActiveAndEnabled() ? scroll : nullptr;
}

bool EventSystem::Scroll(Vec2 screenPosition, float notches) {
    UiScrollRect* scroll = ScrollRectAt(screenPosition);
    if (!scroll) return false;
    // The wheel turned away from the user (positive) brings the top of the list back.
    scroll->ScrollBy(-notches * scroll->scrollSensitivity);
    return true;
}

void EventSystem::ProcessTouches() {
    for (const Touch& t : Input::touches()) {
        if (t.fingerId == Input::STICK_FINGER) continue;  // the stick steers; the pad's buttons press
        const Vec2 canvas = CanvasFit::ForScreen().ToCanvas(t.position);
        if (t.phase == TouchPhase::Began) {
            GameObject* target = Interactive(HitTest(t.position));
            Press* press = PressedBy(t.fingerId);
            if (!press) press = &gPressed.emplace_back();
            *press = Press{t.fingerId, target, ScrollRectAt(t.position), canvas, canvas, false};
            if (target)
                if (auto* b = target->GetComponent<UiButton>()) b->pressed = true;
        } else if (t.phase == TouchPhase::Moved) {
            Press* press = PressedBy(t.fingerId);
            UiScrollRect* scroll = press ? press->scroll.get() : nullptr;
            if (!scroll) continue;
            if (!press->dragging && std::abs(canvas.y - press->start.y) >= UiScrollRect::DRAG_THRESHOLD) {
                press->dragging = true;
                press->last = press->start;
                if (GameObject* down = press->target.get())
                    if (auto* b = down->GetComponent<UiButton>()) b->pressed = false;
                press->target = nullptr;  // a drag clicks nothing
            }
            if (press->dragging) {
                scroll->ScrollBy(canvas.y - press->last.y);  // the content follows the finger
                press->last = canvas;
            }
        } else if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
            Press* press = PressedBy(t.fingerId);
            GameObject* down = press ? press->target.get() : nullptr;
            std::erase_if(gPressed, [&](const Press& p) { return p.fingerId == t.fingerId; });
            if (!down) continue;
            if (auto* b = down->GetComponent<UiButton>()) b->pressed = false;
            if (t.phase == TouchPhase::Canceled || Interactive(HitTest(t.position)) != down) continue;
            if (auto* b = down->GetComponent<UiButton>())
                b->Click();
            else if (auto* tg = down->GetComponent<UiToggle>())
                tg->Click();
            else if (auto* f = down->GetComponent<UiInputField>(); f && f->interactable) {
                if (UiInputField* old = gFocused.get(); old && old != f) old->EndEdit();
                f->focused = true;
                gFocused = f;
            }
        }
    }
}

UiInputField* EventSystem::FocusedInputField() { return gFocused.get(); }

void EventSystem::ResetForTests() {
    gPressed.clear();
    gFocused = nullptr;
}

}  // namespace eng

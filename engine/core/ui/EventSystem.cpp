// Hit testing walks canvases top to bottom and each tree in reverse drawing order.
#include "engine/core/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/input/Input.h"
#include "engine/core/scene/GameObject.h"
#include "engine/core/ui/UiElements.h"
#include "engine/core/ui/UiRect.h"

namespace eng {
namespace {
// Finger → element it went down on; a handful of fingers at most, kept in a reused list.
std::vector<std::pair<int, Ref<GameObject>>> gPressed;

Ref<GameObject>* PressedBy(int finger) {
    for (auto& [id, target] : gPressed)
        if (id == finger) return &target;
    return nullptr;
}
Ref<UiInputField> gFocused;

GameObject* HitInTree(GameObject& node, Vec2 canvasPoint) {
    if (!node.activeInHierarchy()) return nullptr;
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

void EventSystem::ProcessTouches() {
    for (const Touch& t : Input::touches()) {
        if (t.phase == TouchPhase::Began) {
            GameObject* target = Interactive(HitTest(t.position));
            if (Ref<GameObject>* slot = PressedBy(t.fingerId))
                *slot = target;
            else
                gPressed.emplace_back(t.fingerId, target);
            if (target)
                if (auto* b = target->GetComponent<UiButton>()) b->pressed = true;
        } else if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
            Ref<GameObject>* slot = PressedBy(t.fingerId);
            GameObject* down = slot ? slot->get() : nullptr;
            std::erase_if(gPressed, [&](const auto& p) { return p.first == t.fingerId; });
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

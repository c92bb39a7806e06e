// The stick's finger, frame by frame, and the buttons' search for the screen's marked buttons.
#include "engine/core/input/VirtualController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/app/Application.h"
#include "engine/core/base/Time.h"
#include "engine/core/base/Trace.h"
#include "engine/core/input/Input.h"
#include "engine/core/scene/GameObject.h"
#include "engine/core/ui/EventSystem.h"
#include "engine/core/ui/UiElements.h"
#include "engine/core/ui/UiRect.h"

namespace eng {
namespace {
// The last stick position stays in force until the next SetStick, so one call keeps dragging the
// finger frame after frame. gDown and gFinger hold what BeginFrame last reported to Input.
Vec2 gStick{0, 0};
bool gDown = false;
Vec2 gFinger{0, 0};

bool Marked(const UiButton& b, PadButton button) { return button == PadButton::A ? b.isDefault : b.isCancel; }

// A tap at the button's centre would reach it: shown, interactable and not covered by a popup or the
// fade.
bool Reachable(UiButton& button) {
    if (!button.interactable || !button.isActiveAndEnabled()) return false;
    const auto* rect = button.gameObject().GetComponent<UiRect>();
    if (!rect) return false;
    const Vec2 screen = CanvasFit::ForScreen().ToScreen(rect->VisibleRect().center());
    // The hit may be a child of the button, such as its label, so the walk climbs to the nearest
    // ancestor with a UiButton. Only that first one counts: a different button found there means
    // this one is covered.
    for (GameObject* hit = EventSystem::HitTest(screen); hit;
         hit = hit->transform().parent() ? &hit->transform().parent()->gameObject() : nullptr)
        if (hit->GetComponent<UiButton>()) return hit == &button.gameObject();
    return false;
}

// Depth first, with children tried before the node itself. A marked button that can't be reached
// doesn't end the search, while an inactive node rules out its whole branch.
UiButton* FindInTree(GameObject& node, PadButton button) {
    if (!node.activeInHierarchy()) return nullptr;
    // What is drawn last lies on top: search it first.
    const auto& children = node.transform().children();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (UiButton* found = FindInTree((*it)->gameObject(), button)) return found;
    auto* b = node.GetComponent<UiButton>();
    return b && Marked(*b, button) && Reachable(*b) ? b : nullptr;
}

UiButton* FindMarked(PadButton button) {
    std::vector<Canvas*> canvases;
    for (Canvas* canvas : Canvas::All())
        if (canvas->isActiveAndEnabled()) canvases.push_back(canvas);
    // Highest sortingOrder first; canvases of equal order keep their places from Canvas::All().
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder > b->sortingOrder; });
    for (Canvas* canvas : canvases)
        if (UiButton* found = FindInTree(canvas->gameObject(), button)) return found;
    return nullptr;
}
}  // namespace

void VirtualController::SetStick(Vec2 stick) {
    const float length = std::sqrt(stick.x * stick.x + stick.y * stick.y);
    // (3, 4) has length 5 and becomes (0.6, 0.8). Shorter vectors keep their length, which sets
    // the drag speed.
    gStick = length > 1.0f ? Vec2(stick.x / length, stick.y / length) : stick;
}

Vec2 VirtualController::Stick() { return gStick; }
bool VirtualController::FingerDown() { return gDown; }

UiButton* VirtualController::Press(PadButton button) {
    UiButton* target = FindMarked(button);
    // A refused click counts as no press, in both the trace and the result.
    if (target && !target->Click()) target = nullptr;
    Trace::Emit("pad_button", {{"button", button == PadButton::A ? "A" : "B"},
                               {"pressed", target ? Json(target->gameObject().name()) : Json()}});
    return target;
}

void VirtualController::BeginFrame() {
    const float lean = std::sqrt(gStick.x * gStick.x + gStick.y * gStick.y);
    if (!gDown) {
        if (lean <= DEAD_ZONE) return;
        // The drag starts from the centre, as a thumb would start from the middle of the screen.
        gDown = true;
        gFinger =
            Vec2(static_cast<float>(Screen::width()) * 0.5f, static_cast<float>(Screen::height()) * 0.5f);
        Input::SetFinger(Input::STICK_FINGER, true, gFinger);
        // No drag in this frame, so Input first sees the finger exactly at the centre.
        return;
    }
    if (lean < RELEASE_ZONE) {
        gDown = false;
        Input::SetFinger(Input::STICK_FINGER, false, gFinger);
        return;
    }
    // At a height of 1000 and a 0.02 s frame this is 40 pixels, so a stick at (0.5, 0) moves the
    // finger 20. Height serves both axes, which keeps the speed equal in every direction.
    const float pixels =
        DRAG_SCREENS_PER_SECOND * static_cast<float>(Screen::height()) * Time::unscaledDeltaTime();
    gFinger = Vec2(gFinger.x + gStick.x * pixels, gFinger.y + gStick.y * pixels);
    Input::SetFinger(Input::STICK_FINGER, true, gFinger);
}

// Input isn't told of a lift here; it has its own reset.
void VirtualController::ResetForTests() {
    gStick = Vec2(0, 0);
    gDown = false;
    gFinger = Vec2(0, 0);
}

}  // namespace eng

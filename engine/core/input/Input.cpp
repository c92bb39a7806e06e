// Touch phases from raw finger states: down → Began, then Moved or Stationary, up → Ended (then gone).
#include "engine/core/input/Input.h"

#include <algorithm>

#include "engine/core/input/VirtualController.h"

namespace eng {
namespace {
struct Finger {
    int id = 0;
    bool down = false;
    Vec2 position{0, 0};
    bool wasDown = false;
    Vec2 lastPosition{0, 0};
    bool pendingTap = false;  // went down and up between two frames
};
// Fingers by ascending id, in a list that keeps its room: touching down and lifting cost no allocation.
std::vector<Finger> gFingers;
std::vector<Touch> gTouches;

Finger& FingerWithId(int id) {
    auto it = std::lower_bound(gFingers.begin(), gFingers.end(), id,
                               [](const Finger& f, int wanted) { return f.id < wanted; });
    if (it == gFingers.end() || it->id != id) {
        Finger fresh;
        fresh.id = id;
        it = gFingers.insert(it, fresh);
    }
    return *it;
}
}  // namespace

const std::vector<Touch>& Input::touches() { return gTouches; }

void Input::SetFinger(int fingerId, bool down, Vec2 position) {
    Finger& f = FingerWithId(fingerId);
    if (down && !f.down) f.pendingTap = false;
    if (!down && f.down && !f.wasDown) f.pendingTap = true;  // a press released before any frame saw it
    f.down = down;
    f.position = position;
}

void Input::BeginFrame() {
    VirtualController::BeginFrame();
    gTouches.clear();
    for (auto it = gFingers.begin(); it != gFingers.end();) {
        Finger& f = *it;
        Touch t;
        t.fingerId = f.id;
        t.position = f.position;
        bool emit = true;
        if (f.pendingTap) {
            t.phase = TouchPhase::Began;  // shows as Began now, Ended next frame
            f.pendingTap = false;
            f.wasDown = true;
            f.lastPosition = f.position;
            gTouches.push_back(t);
            ++it;
            continue;
        }
        if (f.down && !f.wasDown) {
            t.phase = TouchPhase::Began;
        } else if (f.down) {
            t.phase = (f.position == f.lastPosition) ? TouchPhase::Stationary : TouchPhase::Moved;
        } else if (f.wasDown) {
            t.phase = TouchPhase::Ended;
        } else {
            emit = false;
        }
        f.wasDown = f.down;
        f.lastPosition = f.position;
        if (emit) gTouches.push_back(t);
        if (!f.down && !emit) {
            it = gFingers.erase(it);
        } else {
            ++it;
        }
    }
}

void Input::ResetForTests() {
    VirtualController::ResetForTests();
    gFingers.clear();
    gTouches.clear();
}

}  // namespace eng

// Phase bookkeeping for emulated and real touches.
#include "engine/desktop/PointerTracker.h"

namespace eng {

PointerTracker::PointerTracker() {
    pointers.reserve(16);
    touches.reserve(16);
}

PointerTracker::Pointer* PointerTracker::Find(std::int64_t source) {
    for (Pointer& p : pointers)
        if (p.source == source) return &p;
    return nullptr;
}

int PointerTracker::FreeFingerId() const {
    // Finger ids are the smallest not in use, as on a phone: the first finger down is 0.
    for (int id = 0;; ++id) {
        bool used = false;
        for (const Pointer& p : pointers) used = used || p.fingerId == id;
        if (!used) return id;
    }
}

void PointerTracker::Down(std::int64_t source, const glm::vec2& position) {
    if (Pointer* p = Find(source)) {
        if (p->released) {
            p->pressAgain = true;
            p->pressAgainAt = position;
        }
        return;
    }
    pointers.push_back({source, FreeFingerId(), position, position, false, false, false, false, position});
}

void PointerTracker::Move(std::int64_t source, const glm::vec2& position) {
    if (Pointer* p = Find(source); p != nullptr && !p->released) p->position = position;
}

void PointerTracker::Up(std::int64_t source, const glm::vec2& position) {
    if (Pointer* p = Find(source); p != nullptr && !p->released) {
        p->position = position;
        p->released = true;
    }
}

void PointerTracker::CancelAll() {
    for (Pointer& p : pointers) {
        p.released = true;
        p.canceled = true;
        p.pressAgain = false;
    }
}

const std::vector<PointerTouch>& PointerTracker::BuildFrame() {
    touches.clear();
    for (std::size_t i = 0; i < pointers.size();) {
        Pointer& p = pointers[i];
        PointerTouch t;
        t.fingerId = p.fingerId;
        t.position = p.position;
        if (!p.beganReported) {
            t.phase = PointerPhase::Began;
            p.beganReported = true;
            // A release in the same frame as the press is seen next frame at the release point.
            t.position = p.reported;
        } else if (p.released) {
            t.phase = p.canceled ? PointerPhase::Canceled : PointerPhase::Ended;
        } else {
            t.phase = p.position == p.reported ? PointerPhase::Stationary : PointerPhase::Moved;
        }
        t.deltaPosition = t.position - p.reported;
        p.reported = t.position;
        touches.push_back(t);
        if (t.phase == PointerPhase::Ended || t.phase == PointerPhase::Canceled) {
            if (p.pressAgain) {
                // The next press starts a fresh touch with the same finger.
                const glm::vec2 at = p.pressAgainAt;
                p = {p.source, p.fingerId, at, at, false, false, false, false, at};
            } else {
                pointers.erase(pointers.begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
        }
        ++i;
    }
    return touches;
}

}  // namespace eng

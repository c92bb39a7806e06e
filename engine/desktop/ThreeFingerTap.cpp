// The three-finger tap: arm on the third finger, judge when the last finger lifts.
#include "engine/desktop/ThreeFingerTap.h"

#include <utility>

namespace eng {

ThreeFingerTap::Finger* ThreeFingerTap::Find(std::int64_t id) {
    for (Finger& f : down)
        if (f.id == id) return &f;
    return nullptr;
}

bool ThreeFingerTap::Down(std::int64_t finger, Vec2 point, double seconds) {
    if (Find(finger)) return false;  // a repeated down of a finger already held changes nothing
    if (down.empty()) {
        firstDownAt = seconds;
        armed = false;
        spoiled = false;
    }
    down.push_back({finger, point, false});
    if (down.size() >= 3) armed = true;
    down.back().taken = armed;
    return armed;
}

bool ThreeFingerTap::Move(std::int64_t finger, Vec2 point) {
    Finger* f = Find(finger);
    if (!f) return false;
    if (glm::length(point - f->start) > MAX_TRAVEL) spoiled = true;
    return f->taken;
}

bool ThreeFingerTap::Up(std::int64_t finger, double seconds) {
    Finger* f = Find(finger);
    if (!f) return false;
    const bool taken = f->taken;
    down.erase(down.begin() + (f - down.data()));
    if (down.empty() && armed) {
        if (!spoiled && seconds - firstDownAt <= MAX_SECONDS) tapped = true;
        armed = false;
    }
    return taken;
}

void ThreeFingerTap::Cancel() {
    down.clear();
    armed = false;
}

bool ThreeFingerTap::TakeTap() { return std::exchange(tapped, false); }

}  // namespace eng

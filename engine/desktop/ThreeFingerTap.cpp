// The three-finger tap: arm on the third finger, judge when the last finger lifts.
#include "engine/desktop/ThreeFingerTap.h"

#include <utility>

namespace eng {

// Down, Move and Up keep the list of held fingers and answer whether a finger belongs to the
// gesture. The first finger down resets the attempt, the third arms it, and the last one up
// decides whether TakeTap reports a tap.
ThreeFingerTap::Finger* ThreeFingerTap::Find(std::int64_t id) {
    for (Finger& f : down_)
        if (f.id == id) return &f;
    return nullptr;
}

bool ThreeFingerTap::Down(std::int64_t finger, Vec2 point, double seconds) {
    if (Find(finger)) return false;  // a repeated down of a finger already held changes nothing
    if (down_.empty()) {
        firstDownAt_ = seconds;
        armed_ = false;
        spoiled_ = false;
    }
    down_.push_back({finger, point, false});
    if (down_.size() >= 3) armed_ = true;
    // Set after arming, so the third finger is itself taken while the first two stay false.
    down_.back().taken = armed_;
    return armed_;
}

bool ThreeFingerTap::Move(std::int64_t finger, Vec2 point) {
    Finger* f = Find(finger);
    if (!f) return false;
    // Travel is measured from the start point, and straying once spoils the attempt even if the
    // finger returns.
    if (glm::length(point - f->start) > MAX_TRAVEL) spoiled_ = true;
    return f->taken;
}

bool ThreeFingerTap::Up(std::int64_t finger, double seconds) {
    Finger* f = Find(finger);
    if (!f) return false;
    // Copied first, because the erase below invalidates f.
    const bool taken = f->taken;
    down_.erase(down_.begin() + (f - down_.data()));
    if (down_.empty() && armed_) {
        if (!spoiled_ && seconds - firstDownAt_ <= MAX_SECONDS) tapped_ = true;
        armed_ = false;
    }
    return taken;
}

void ThreeFingerTap::Cancel() {
    down_.clear();
    armed_ = false;
}

bool ThreeFingerTap::TakeTap() { return std::exchange(tapped_, false); }

}  // namespace eng

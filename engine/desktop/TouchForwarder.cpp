// Raw finger states for eng::Input, which derives the phases each frame.
#include "engine/desktop/TouchForwarder.h"

#include <algorithm>

#include "engine/core/input/Input.h"

namespace eng {

// Each source id is paired with a finger number, and every change is passed on at once through
// Input::SetFinger. Up only marks an entry as lifted; FrameDone removes it. Find skips lifted
// entries, so an id pressed again before FrameDone gets a new entry.
TouchForwarder::Source* TouchForwarder::Find(std::int64_t id) {
    for (Source& s : sources)
        if (s.id == id && !s.lifted) return &s;
    return nullptr;
}

void TouchForwarder::Down(std::int64_t id, Vec2 screen) {
    if (Find(id) != nullptr) return;
    int finger = 0;
    // Lifted entries count as taken too. With 0 and 2 in the list, the new finger gets 1.
    while (std::any_of(sources.begin(), sources.end(), [&](const Source& s) { return s.finger == finger; }))
        ++finger;
    sources.push_back({id, finger, false, screen});
    Input::SetFinger(finger, true, screen);
}

void TouchForwarder::Move(std::int64_t id, Vec2 screen) {
    if (Source* s = Find(id)) {
        s->position = screen;
        Input::SetFinger(s->finger, true, screen);
    }
}

void TouchForwarder::Up(std::int64_t id, Vec2 screen) {
    if (Source* s = Find(id)) {
        s->position = screen;
        s->lifted = true;
        Input::SetFinger(s->finger, false, screen);
    }
}

void TouchForwarder::ReleaseAll() {
    for (Source& s : sources) {
        // Entries already lifted have had their release reported, so they are not reported twice.
        if (s.lifted) continue;
        s.lifted = true;
        Input::SetFinger(s.finger, false, s.position);
    }
}

// Has to run after the input frame; until then lifted entries hold on to their numbers.
void TouchForwarder::FrameDone() {
    std::erase_if(sources, [](const Source& s) { return s.lifted; });
}

std::size_t TouchForwarder::LiveCount() const {
    return static_cast<std::size_t>(
        std::count_if(sources.begin(), sources.end(), [](const Source& s) { return !s.lifted; }));
}

}  // namespace eng

// Spots a quick tap of three fingers at once, the touch screen's way to open and close the debug panel.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/scene/Math.h"

namespace eng {

// Fingers that went down before the third one belong to the game and keep reaching it; from the third
// finger on, every new finger is the gesture's until all have lifted. The tap counts when no finger strayed
// and the last one lifted soon enough after the first went down.
class ThreeFingerTap {
public:
    static constexpr double MAX_SECONDS = 0.6;  // first finger down to last finger up
    static constexpr float MAX_TRAVEL = 40.0f;  // window points any finger may move

    // Each returns true when the finger is the gesture's (the game must not see it).
    bool Down(std::int64_t finger, Vec2 point, double seconds);
    bool Move(std::int64_t finger, Vec2 point);
    bool Up(std::int64_t finger, double seconds);
    // Forgets every finger (the window lost the focus).
    void Cancel();
    // True once after each completed tap.
    bool TakeTap();

private:
    struct Finger {
        std::int64_t id;
        Vec2 start;
        bool taken;
    };
    Finger* Find(std::int64_t id);
    std::vector<Finger> down_;
    double firstDownAt_ = 0;
    bool armed_ = false;
    bool spoiled_ = false;
    bool tapped_ = false;
};

}  // namespace eng

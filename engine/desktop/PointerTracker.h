// Turns pointer events (fingers, and the left mouse button as one finger) into per-frame touches with phases.
#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace eng {

enum class PointerPhase { Began, Moved, Stationary, Ended, Canceled };

struct PointerTouch {
    int fingerId = 0;
    PointerPhase phase = PointerPhase::Began;
    glm::vec2 position{0.0f};       // the game's screen pixels, origin bottom-left
    glm::vec2 deltaPosition{0.0f};  // since the touch's previous frame
};

// Events arrive between frames; each frame reads every live pointer once. A press and release within one
// frame still shows as Began in that frame and Ended in the next, so a quick tap is never lost.
class PointerTracker {
public:
    static constexpr std::int64_t MOUSE = -1;

    PointerTracker();
    void Down(std::int64_t source, const glm::vec2& position);
    void Move(std::int64_t source, const glm::vec2& position);
    void Up(std::int64_t source, const glm::vec2& position);
    // Every live pointer ends as Canceled (the window lost focus mid-drag).
    void CancelAll();

    // This frame's touches, in the order the pointers went down.
    const std::vector<PointerTouch>& BuildFrame();

private:
    struct Pointer {
        std::int64_t source;
        int fingerId;
        glm::vec2 position;
        glm::vec2 reported;
        bool beganReported;
        bool released;
        bool canceled;
        bool pressAgain;  // pressed again before the release was seen: a new touch follows
        glm::vec2 pressAgainAt;
    };
    Pointer* Find(std::int64_t source);
    int FreeFingerId() const;

    std::vector<Pointer> pointers;
    std::vector<PointerTouch> touches;
};

}  // namespace eng

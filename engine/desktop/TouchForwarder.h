// Hands pointer sources (SDL fingers, the left mouse button) to the engine's input as numbered fingers.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/scene/Math.h"

namespace eng {

// Finger numbers are the smallest free, as on a phone. A number whose finger lifted stays taken until
// the frame has seen it end, so a new press in the same gap between frames never merges with the old one.
class TouchForwarder {
public:
    static constexpr std::int64_t MOUSE = -1;

    TouchForwarder() { sources.reserve(16); }
    void Down(std::int64_t source, Vec2 screen);
    void Move(std::int64_t source, Vec2 screen);
    void Up(std::int64_t source, Vec2 screen);
    // Lifts every finger (the window lost the focus mid-drag).
    void ReleaseAll();
    // After each frame: numbers of lifted fingers become free.
    void FrameDone();
    std::size_t LiveCount() const;

private:
    struct Source {
        std::int64_t id;
        int finger;
        bool lifted;
        Vec2 position;
    };
    Source* Find(std::int64_t id);
    std::vector<Source> sources;
};

}  // namespace eng

// Turns SDL's mouse, finger and text events into engine touches and typing into the focused input field,
// and game controllers into the virtual controller.
#pragma once
#include <SDL2/SDL.h>

#include "engine/desktop/Gamepads.h"
#include "engine/desktop/Letterbox.h"
#include "engine/desktop/TouchForwarder.h"

namespace eng {

// The window's geometry this frame: SDL reports the mouse in window points, GL draws in drawable pixels.
struct WindowGeometry {
    int windowWidth = 1, windowHeight = 1;
    int drawableWidth = 1, drawableHeight = 1;
};

class SdlInput {
public:
    // True when the event was input (and used).
    bool Handle(const SDL_Event& event, const WindowGeometry& geometry);
    // Lifts all fingers (the stick too) and drops any half-composed text (the window lost the focus).
    void Cancel();
    // Starts or stops the keyboard's text input as an input field gains or loses the focus.
    void SyncTextInput();
    void FrameDone() { touches.FrameDone(); }
    const TouchForwarder& Touches() const { return touches; }
    const Gamepads& Pads() const { return pads; }

    // Window points (origin top-left) to the game's screen pixels (origin bottom-left of the picture).
    static Vec2 ToScreen(float windowX, float windowY, const WindowGeometry& geometry);

private:
    bool HandleKey(const SDL_KeyboardEvent& key);
    TouchForwarder touches;
    Gamepads pads;
    bool textInputOn = false;
};

}  // namespace eng

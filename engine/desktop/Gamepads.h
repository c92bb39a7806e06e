// Game controllers through SDL's game controller API, plugged in or out while the game runs, handed to
// the engine's virtual controller (left stick, A, B).
#pragma once
#include <SDL2/SDL.h>

#include <vector>

namespace eng {

class Gamepads {
public:
    Gamepads() = default;
    ~Gamepads() { CloseAll(); }
    Gamepads(const Gamepads&) = delete;
    Gamepads& operator=(const Gamepads&) = delete;

    // True when the event was a controller's (and used). SDL reports every controller already plugged in
    // at start as an added device too.
    bool Handle(const SDL_Event& event);
    // Plugging in and out must be seen even while the game is paused, or a controller added then stays
    // closed until it is plugged in again.
    static bool IsDeviceEvent(const SDL_Event& event);
    // The stick back to the centre (the window lost the focus).
    void Cancel();
    void CloseAll();
    std::size_t OpenCount() const { return open.size(); }

    // A raw axis value (-32768 … 32767) as -1 … 1.
    static float Axis(Sint16 value);

private:
    void Added(int deviceIndex);
    void Removed(SDL_JoystickID instance);
    struct Pad {
        SDL_JoystickID instance;
        SDL_GameController* controller;
        float x, y;  // the left stick, SDL's way up (y grows downwards)
    };
    void StickMoved(const Pad& pad);
    std::vector<Pad> open;
};

}  // namespace eng

// Controller events to the virtual controller: the left stick of whichever pad moved last, A and B.
#include "engine/desktop/Gamepads.h"

#include <algorithm>

#include "engine/core/base/Log.h"
#include "engine/core/input/VirtualController.h"

namespace eng {

// Keeps a list of opened controllers and feeds their left stick and their A and B presses to the
// one virtual controller. Events come in through Handle: device events change the list, and stick
// motion is stored in the pad's entry before being sent on. Entries are matched by instance id; an
// added event carries a device index instead, which Added translates. Axis divides by 32767, so
// 32767 gives 1 and -32768, just past -1, is clamped.
float Gamepads::Axis(Sint16 value) { return std::max(static_cast<float>(value) / 32767.0f, -1.0f); }

bool Gamepads::IsDeviceEvent(const SDL_Event& e) {
    return e.type == SDL_CONTROLLERDEVICEADDED || e.type == SDL_CONTROLLERDEVICEREMOVED;
}

bool Gamepads::Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED:
            Added(e.cdevice.which);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            Removed(e.cdevice.which);
            return true;
        case SDL_CONTROLLERAXISMOTION: {
            auto pad = std::find_if(open.begin(), open.end(),
                                    [&](const Pad& p) { return p.instance == e.caxis.which; });
            if (pad == open.end()) return false;
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
                pad->x = Axis(e.caxis.value);
            } else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
                pad->y = Axis(e.caxis.value);
            } else {
                // Other axes of an open pad are claimed but leave the virtual stick alone.
                return true;
            }
            // An event carries one axis, so the other half of the vector comes from the value
            // stored earlier.
            StickMoved(*pad);
            return true;
        }
        case SDL_CONTROLLERBUTTONDOWN:
            if (e.cbutton.button == SDL_CONTROLLER_BUTTON_A) VirtualController::Press(PadButton::A);
            if (e.cbutton.button == SDL_CONTROLLER_BUTTON_B) VirtualController::Press(PadButton::B);
            return true;
        case SDL_CONTROLLERBUTTONUP:
            return true;
        default:
            return false;
    }
}

// SDL's y of -1 (stick up) goes out as 1.
void Gamepads::StickMoved(const Pad& pad) { VirtualController::SetStick(Vec2(pad.x, -pad.y)); }

void Gamepads::Added(int deviceIndex) {
    // SDL may report a pad twice (once at start, once as it settles); one open handle is enough.
    const SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    if (std::any_of(open.begin(), open.end(), [&](const Pad& p) { return p.instance == instance; })) return;
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (controller == nullptr) {
        Log::Warning(std::string("gamepad: cannot open controller: ") + SDL_GetError());
        return;
    }
    open.push_back({SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller)), controller, 0, 0});
}

void Gamepads::Removed(SDL_JoystickID instance) {
    auto pad = std::find_if(open.begin(), open.end(), [&](const Pad& p) { return p.instance == instance; });
    if (pad == open.end()) return;
    // A pad pulled out mid-swipe lets go of the stick, as a finger lifted would.
    if (pad->x != 0 || pad->y != 0) VirtualController::SetStick(Vec2(0, 0));
    // Closed before the erase, which drops the handle kept here.
    SDL_GameControllerClose(pad->controller);
    open.erase(pad);
}

// The stored axes are zeroed too, or the next motion on one axis would send the other's old value
// again.
void Gamepads::Cancel() {
    for (Pad& p : open) p.x = p.y = 0;
    VirtualController::SetStick(Vec2(0, 0));
}

// Emptying the list lets the destructor call this again without closing a handle twice.
void Gamepads::CloseAll() {
    for (Pad& p : open) SDL_GameControllerClose(p.controller);
    open.clear();
}

}  // namespace eng

// SDL events to fingers (the left button is finger 0 when no real finger is down) and to typed text.
#include "engine/desktop/SdlInput.h"

#include "engine/core/ui/EventSystem.h"
#include "engine/core/ui/UiElements.h"

namespace eng {

// Handle sorts each SDL event: mouse and finger positions pass through ToScreen into the touch
// forwarder, text and editing keys go to the focused input field, and what is left goes to the
// gamepads. ToScreen scales window points to drawable pixels, flips y and lets Letterbox map the
// result to the game's picture. With a 400x800 window and an 800x1600 drawable, (100, 200) becomes
// (200, 1200) before the letterbox step. Window sizes below 1 count as 1, so a zero size never
// divides.
Vec2 SdlInput::ToScreen(float windowX, float windowY, const WindowGeometry& g) {
    const float sx = static_cast<float>(g.drawableWidth) / static_cast<float>(std::max(g.windowWidth, 1));
    const float sy = static_cast<float>(g.drawableHeight) / static_cast<float>(std::max(g.windowHeight, 1));
    const Vec2 drawable(windowX * sx, static_cast<float>(g.drawableHeight) - windowY * sy);
    return Letterbox(g.drawableWidth, g.drawableHeight).DrawableToScreen(drawable);
}

bool SdlInput::Handle(const SDL_Event& e, const WindowGeometry& g) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Presses SDL made up from real fingers are already handled as fingers.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
            if (e.type == SDL_MOUSEBUTTONDOWN) {
                touches.Down(TouchForwarder::MOUSE,
                             ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y), g));
            } else {
                touches.Up(TouchForwarder::MOUSE,
                           ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y), g));
            }
            return true;
        case SDL_MOUSEMOTION:
            // Motion without the left button held is mere hovering and has no finger to move.
            if (e.motion.which == SDL_TOUCH_MOUSEID || (e.motion.state & SDL_BUTTON_LMASK) == 0) return false;
            touches.Move(TouchForwarder::MOUSE,
                         ToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y), g));
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger positions come normalised over the window.
            const Vec2 p = ToScreen(e.tfinger.x * static_cast<float>(g.windowWidth),
                                    e.tfinger.y * static_cast<float>(g.windowHeight), g);
            const auto id = static_cast<std::int64_t>(e.tfinger.fingerId);
            if (e.type == SDL_FINGERDOWN)
                touches.Down(id, p);
            else if (e.type == SDL_FINGERMOTION)
                touches.Move(id, p);
            else
                touches.Up(id, p);
            return true;
        }
        case SDL_MOUSEWHEEL: {
            // The wheel scrolls the list under the pointer.
            int x = 0, y = 0;
            SDL_GetMouseState(&x, &y);
            // preciseY carries fractions of a notch, which smooth wheels and touchpads send. SDL
            // reports flipped (natural) scrolling with the opposite sign, so negating it gives one
            // direction for both settings.
            float notches = e.wheel.preciseY;
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
            return EventSystem::Scroll(ToScreen(static_cast<float>(x), static_cast<float>(y), g), notches);
        }
        case SDL_TEXTINPUT:
            // Committed text takes the place of the composition, so the half-typed text is cleared
            // before the final text is typed. The event counts as used even when no field has the
            // focus.
            if (UiInputField* f = EventSystem::FocusedInputField(); f && f->focused) {
                f->composition.clear();
                f->Type(e.text.text);
            }
            return true;
        case SDL_TEXTEDITING:
            if (UiInputField* f = EventSystem::FocusedInputField(); f && f->focused)
                f->composition = e.edit.text;
            return true;
        case SDL_KEYDOWN:
            return HandleKey(e.key);
        default:
            return pads.Handle(e);
    }
}

// Without a focused field each key returns false, which leaves it to the caller. With one, only
// the keys listed here are used up; printable characters arrive separately as SDL_TEXTINPUT.
bool SdlInput::HandleKey(const SDL_KeyboardEvent& key) {
    UiInputField* f = EventSystem::FocusedInputField();
    if (f == nullptr || !f->focused) return false;
    switch (key.keysym.sym) {
        case SDLK_BACKSPACE:
            // While composing, the input method owns the backspace.
            if (f->composition.empty()) f->Backspace();
            return true;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
        case SDLK_ESCAPE:
            // During composition these keys leave the edit open, yet they still count as used, so
            // the caller does not act on them either.
            if (f->composition.empty()) f->EndEdit();
            return true;
        default:
            return false;
    }
}

// Fingers lift at their last known positions, since no release events supply any. The field keeps
// its focus and its committed text.
void SdlInput::Cancel() {
    touches.ReleaseAll();
    pads.Cancel();
    if (UiInputField* f = EventSystem::FocusedInputField()) f->composition.clear();
}

void SdlInput::SyncTextInput() {
    const UiInputField* f = EventSystem::FocusedInputField();
    const bool want = f != nullptr && f->focused && f->isActiveAndEnabled();
    // textInputOn remembers the last request, so this can run every frame and calls SDL only on a
    // change. A field that keeps the focus but gets disabled also turns text input off.
    if (want == textInputOn) return;
    textInputOn = want;
    if (want) {
        SDL_StartTextInput();
    } else {
        SDL_StopTextInput();
    }
}

}  // namespace eng

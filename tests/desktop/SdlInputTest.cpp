// SDL events into the engine: a mouse drag is one finger with the right phases, real fingers get their
// own numbers, positions land in the game's screen pixels, typing goes to the focused input field.
#include <SDL2/SDL.h>

#include <algorithm>

#include "engine/core/input/Input.h"
#include "engine/core/scene/GameObject.h"
#include "engine/core/ui/EventSystem.h"
#include "engine/core/ui/UiElements.h"
#include "engine/core/ui/UiRect.h"
#include "engine/desktop/SdlInput.h"
#include "support/Harness.h"

using namespace eng;

namespace {
// A 450 × 800 window whose drawable is twice as dense, as on a high-density screen.
const WindowGeometry GEOMETRY{450, 800, 900, 1600};

// The event is a union in which motions and buttons keep their fields in different places, so the
// part that fits the type is filled. A motion carries the held buttons as a mask, while a press
// names a single button.
SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.which = which;
        e.motion.state = button == SDL_BUTTON_LEFT ? SDL_BUTTON_LMASK : 0;
    } else {
        e.button.x = x;
        e.button.y = y;
        e.button.button = button;
        e.button.which = which;
    }
    return e;
}

// Positions are fractions of the window from its top left corner, as SDL reports touches, not
// points as for the mouse.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

class SdlInputTest : public testing_support::EngineTest {
protected:
    // One frame as the window loop runs it: events, then the engine's phases, then bookkeeping.
    std::vector<Touch> Frame(std::initializer_list<SDL_Event> events) {
        // All events go in before BeginFrame, so several of them can fall into one frame. A finger
        // that ended is still in the returned list although FrameDone has run; it is gone a frame
        // later.
        for (const SDL_Event& e : events) input.Handle(e, GEOMETRY);
        Input::BeginFrame();
        input.FrameDone();
        return Input::touches();
    }
    // Lives through the whole test, since held buttons and finger numbers must carry over from one
    // frame to the next.
    SdlInput input;
};
}  // namespace

TEST_F(SdlInputTest, MouseDragIsOneFingerThroughItsPhases) {
    auto t = Frame({Mouse(SDL_MOUSEBUTTONDOWN, 100, 700)});
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].fingerId, 0);
    EXPECT_EQ(t[0].phase, TouchPhase::Began);
    // Window point (100, 700) from the top → drawable (200, 200) from the bottom; the picture fills it.
    EXPECT_NEAR(t[0].position.x, 200.0f, 1.0f);
    EXPECT_NEAR(t[0].position.y, 200.0f, 1.0f);
    // The point moves to (150, 650), which is 300 pixels across at two pixels a point.
    t = Frame({Mouse(SDL_MOUSEMOTION, 150, 650)});
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].phase, TouchPhase::Moved);
    EXPECT_NEAR(t[0].position.x, 300.0f, 1.0f);
    // A held finger is reported even in a frame without events, as resting.
    t = Frame({});
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].phase, TouchPhase::Stationary);
    t = Frame({Mouse(SDL_MOUSEBUTTONUP, 160, 640)});
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].phase, TouchPhase::Ended);
    // The end carries the place of the release, 160 points or 320 pixels, not that of the last
    // motion.
    EXPECT_NEAR(t[0].position.x, 320.0f, 1.0f);
    EXPECT_TRUE(Frame({}).empty());
}

TEST_F(SdlInputTest, ClickWithinOneFrameStillBeginsAndEnds) {
    // A finger shows one phase a frame, so the release that came with the press is held back until
    // the next frame. Otherwise a quick click would be lost.
    auto t = Frame({Mouse(SDL_MOUSEBUTTONDOWN, 10, 10), Mouse(SDL_MOUSEBUTTONUP, 10, 10)});
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].phase, TouchPhase::Began);
    t = Frame({});
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].phase, TouchPhase::Ended);
}

// SDL also makes mouse events out of touches and marks them with SDL_TOUCH_MOUSEID. Taking those
// as well would count one finger twice.
TEST_F(SdlInputTest, OtherButtonsMotionWithoutPressAndMadeUpMouseEventsAreIgnored) {
    EXPECT_TRUE(Frame({Mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT),
                       Mouse(SDL_MOUSEMOTION, 20, 20, SDL_BUTTON_RIGHT),
                       Mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)})
                    .empty());
}

TEST_F(SdlInputTest, FingersGetTheSmallestFreeNumbers) {
    auto t = Frame({Finger(SDL_FINGERDOWN, 77, 0.5f, 0.5f), Finger(SDL_FINGERDOWN, 91, 0.25f, 0.75f)});
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].fingerId, 0);
    EXPECT_EQ(t[1].fingerId, 1);
    // A quarter of 900 pixels is 225. The height is turned over: 0.75 from the top leaves 0.25 *
    // 1600 = 400 from the bottom.
    EXPECT_NEAR(t[1].position.x, 225.0f, 1.0f);
    EXPECT_NEAR(t[1].position.y, 400.0f, 1.0f);
    // The first lifts and a new finger lands before the next frame: it must not take over number 0.
    t = Frame({Finger(SDL_FINGERUP, 77, 0.5f, 0.5f), Finger(SDL_FINGERDOWN, 12, 0.1f, 0.1f)});
    // Three at once: number 0 ending, number 1 still held and the new finger as number 2. Reusing
    // 0 here would merge an ending and a beginning into one finger.
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[0].fingerId, 0);
    EXPECT_EQ(t[0].phase, TouchPhase::Ended);
    EXPECT_EQ(t[2].fingerId, 2);
    EXPECT_EQ(t[2].phase, TouchPhase::Began);
    t = Frame({Finger(SDL_FINGERDOWN, 13, 0.2f, 0.2f)});
    // Looked up by phase, so the check does not depend on where the new finger stands in the list.
    const auto began =
        std::find_if(t.begin(), t.end(), [](const Touch& x) { return x.phase == TouchPhase::Began; });
    ASSERT_NE(began, t.end());
    EXPECT_EQ(began->fingerId, 0) << "number 0 is free again once its end was seen";
}

TEST_F(SdlInputTest, LosingTheFocusLiftsEveryFinger) {
    Frame({Mouse(SDL_MOUSEBUTTONDOWN, 10, 10)});
    // No release event will come for the held button, so Cancel has to lift it. The next frame
    // still reports the end, which lets the game finish the touch properly.
    input.Cancel();
    auto t = Frame({});
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].phase, TouchPhase::Ended);
    EXPECT_EQ(input.Touches().LiveCount(), 0u);
}

TEST_F(SdlInputTest, TypingAndCompositionGoToTheFocusedField) {
    auto* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<UiRect>()->Stretch();
    auto* go = GameObject::Create("Name", &canvas->transform());
    // As large as the reference canvas, so the tap at (100, 100) is sure to land on it.
    go->AddComponent<UiRect>()->At({0, 0}, {750, 1334});
    go->AddComponent<UiImage>();
    auto* field = go->AddComponent<UiInputField>();
    // Tapping the field gives it the focus.
    Loop::SetInputHook([] { Input::BeginFrame(); });
    // Sets the finger on Input directly, since only the focus is wanted here. It is down for one
    // frame and up for the next, which makes a tap.
    Input::SetFinger(0, true, {100, 100});
    testing_support::StepFrames(1);
    Input::SetFinger(0, false, {100, 100});
    testing_support::StepFrames(1);
    // Taken out again before the checks, so the hook does not stay in the loop after this test.
    Loop::SetInputHook(nullptr);
    ASSERT_TRUE(field->focused);

    SDL_Event edit{};
    edit.type = SDL_TEXTEDITING;
    // The event holds its text in an array of fixed size, so the copy is bounded by that size.
    SDL_strlcpy(edit.edit.text, "あ", sizeof(edit.edit.text));
    input.Handle(edit, GEOMETRY);
    EXPECT_EQ(field->composition, "あ");
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_BACKSPACE;
    input.Handle(key, GEOMETRY);
    EXPECT_EQ(field->text(), "") << "the input method owns backspace while composing";
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    SDL_strlcpy(text.text.text, "亜紀", sizeof(text.text.text));
    input.Handle(text, GEOMETRY);
    // The committed text goes into the field and the unfinished composition is cleared with it.
    EXPECT_EQ(field->text(), "亜紀");
    EXPECT_TRUE(field->composition.empty());
    input.Handle(key, GEOMETRY);
    // Backspace works again once nothing is being composed, and removes a whole character: three
    // bytes of UTF-8 here, not one.
    EXPECT_EQ(field->text(), "亜");
    key.key.keysym.sym = SDLK_RETURN;
    input.Handle(key, GEOMETRY);
    // Return ends the typing and gives up the focus.
    EXPECT_FALSE(field->focused);
}

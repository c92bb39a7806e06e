// Game controllers, plugged in and out while the game runs (SDL's virtual controller stands in for a
// real one): the left stick leans the virtual controller's stick, A presses, and a pad pulled out lets
// go of the stick.
#include <SDL2/SDL.h>

#include "engine/core/input/VirtualController.h"
#include "engine/desktop/Gamepads.h"
#include "support/Harness.h"
#include "support/TraceCapture.h"

using namespace eng;

namespace {
class GamepadsTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0)
            GTEST_SKIP() << "no SDL controllers: " << SDL_GetError();
        started = true;
    }
    void TearDown() override {
        pads.CloseAll();
        if (started) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
        Input::ResetForTests();
        EngineTest::TearDown();
    }
    // Hands every waiting event to the pads, as the window's loop does.
    void Pump() {
        SDL_Event e;
        while (SDL_PollEvent(&e)) pads.Handle(e);
    }
    int Plug() {
        const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                    SDL_CONTROLLER_BUTTON_MAX, 0);
        Pump();
        return index;
    }
    static SDL_Joystick* Opened(int index) {
        return SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
    }
    Gamepads pads;
    bool started = false;
};

TEST_F(GamepadsTest, AStickAndButtonsOfAPadPluggedInWhileRunning) {
    testing_support::TraceCapture capture("pad_button");
    const int index = Plug();
    ASSERT_GE(index, 0) << SDL_GetError();
    ASSERT_EQ(pads.OpenCount(), 1u);
    SDL_Joystick* joystick = Opened(index);
    ASSERT_NE(joystick, nullptr);

    // SDL's y grows downwards; the game's stick leans up.
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, -16384);
    Pump();
    EXPECT_NEAR(VirtualController::Stick().x, 0.894f, 0.01f);  // (1, 0.5) cut to length 1
    EXPECT_NEAR(VirtualController::Stick().y, 0.447f, 0.01f);
    // The right stick steers nothing.
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_RIGHTX, -32768);
    Pump();
    EXPECT_GT(VirtualController::Stick().x, 0.8f);

    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1);
    Pump();
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 0);
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_B, 1);
    Pump();
    ASSERT_EQ(capture.events().size(), 2u);  // nothing on screen to press, but both were asked
    EXPECT_EQ(capture.events()[0]["button"], "A");
    EXPECT_EQ(capture.events()[1]["button"], "B");

    // Pulled out mid-run: the stick is let go, and a pad plugged in again is opened again.
    ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0);
    Pump();
    EXPECT_EQ(pads.OpenCount(), 0u);
    EXPECT_EQ(VirtualController::Stick(), Vec2(0, 0));
    const int again = Plug();
    ASSERT_GE(again, 0);
    EXPECT_EQ(pads.OpenCount(), 1u);
    SDL_JoystickDetachVirtual(again);
    Pump();
    EXPECT_EQ(pads.OpenCount(), 0u);
}

}  // namespace

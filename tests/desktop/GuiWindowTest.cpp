// The window as the desktop shows it: the game's name in the title bar and the game's icon (a missing
// icon costs only the icon); a pad plugged in while the game is paused is opened and steers on resume.
#include <SDL2/SDL.h>

#include <atomic>
#include <string>
#include <thread>

#include "desktop/support/GuiDisplay.h"
#include "engine/core/input/Input.h"
#include "engine/core/input/VirtualController.h"
#include "engine/core/loop/Loop.h"
#include "engine/desktop/DesktopBackend.h"
#include "engine/desktop/Window.h"
#include "support/Harness.h"

using namespace eng;

namespace {
class GuiWindow : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        std::string why;
        if (!testing_support::EnsureGuiDisplay(why)) GTEST_SKIP() << why;
        // Xvfb resets when its last client leaves, and a window opened during the reset finds no display:
        // one connection held for the whole run keeps the server up between the windows opened here.
        static const bool held = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        (void)held;
    }
};

TEST_F(GuiWindow, CarriesTheGamesNameAndIcon) {
    Window window;
    WindowSettings settings;
    settings.hidden = true;
    std::string error;
    ASSERT_TRUE(window.Open(settings, error)) << error;
    EXPECT_STREQ(SDL_GetWindowTitle(window.Handle()), "Skirmora");
    EXPECT_TRUE(window.HasIcon());
    window.Close();

    settings.iconFile = "/nonexistent/icon.png";
    ASSERT_TRUE(window.Open(settings, error)) << error;
    EXPECT_FALSE(window.HasIcon());
}

TEST_F(GuiWindow, APadPluggedInWhilePausedIsOpenedAndSteersOnResume) {
    Loop::SetInputHook([] { Input::BeginFrame(); });
    // A hidden window never has the keyboard focus, without which SDL holds back a pad's axes.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    DesktopRunSettings settings;
    settings.hidden = true;
    std::atomic<int> device{-1};
    std::thread plugger;
    int frames = 0;
    bool steered = false;
    auto focus = [](Uint8 kind) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = kind;
        SDL_PushEvent(&e);
    };
    const int code = DesktopBackend::Run(settings, [&](float dt) {
        Loop::Frame(dt);
        ++frames;
        if (frames == 2) {
            focus(SDL_WINDOWEVENT_FOCUS_GAINED);
            focus(SDL_WINDOWEVENT_FOCUS_LOST);
            // Plugged in while the window waits without focus, then the focus comes back.
            plugger = std::thread([&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                   SDL_CONTROLLER_BUTTON_MAX, 0);
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                focus(SDL_WINDOWEVENT_FOCUS_GAINED);
            });
        }
        if (frames > 3 && device >= 0)
            if (SDL_Joystick* j = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device)))
                SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_LEFTX, 32767);
        for (const Touch& t : Input::touches()) steered = steered || t.fingerId == Input::STICK_FINGER;
        return frames < 12 && !steered;
    });
    plugger.join();
    if (device >= 0) SDL_JoystickDetachVirtual(device);
    Loop::SetInputHook(nullptr);
    Input::ResetForTests();
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, nullptr);
    EXPECT_EQ(code, 0);
    ASSERT_GE(device, 0) << SDL_GetError();
    EXPECT_TRUE(steered) << "the pad plugged in during the pause was never opened";
}

}  // namespace

// The window as the desktop shows it: the game's name in the title bar and the game's icon, and a
// missing icon costs only the icon.
#include <SDL2/SDL.h>

#include <string>

#include "desktop/support/GuiDisplay.h"
#include "engine/core/base/Log.h"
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

}  // namespace

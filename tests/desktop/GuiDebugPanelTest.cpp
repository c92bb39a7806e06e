// The debug panel in the window: F1 and a three-finger tap open it over the picture without touching the
// game's layout, its controls act, and it takes only the input that lands on it. A release build has no
// panel: F1 leaves the picture as it was.
#include <SDL2/SDL.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "desktop/support/GuiDisplay.h"
#include "desktop/support/GuiFixture.h"
#include "engine/core/debug/DebugPanel.h"
#include "engine/core/loop/Loop.h"
#include "engine/desktop/DesktopBackend.h"
#if SKIRMORA_DEVELOPMENT_BUILD
#include "engine/desktop/DebugPanelOverlay.h"
#endif

using namespace eng;
namespace fs = std::filesystem;

namespace {
// Reads the file whole and unchanged. A file that cannot be opened gives an empty string, so
// callers must rule that out before comparing two of them.
std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
}  // namespace

namespace {
// Stands outside the build switch below, so its test runs in release builds as well. It needs no
// window of its own because the test goes through the whole window loop.
class GuiDebugPanelBuild : public testing_support::EngineTest {};
}  // namespace

TEST_F(GuiDebugPanelBuild, OnlyADevelopmentBuildDrawsItOnF1) {
    std::string why;
    if (!testing_support::EnsureGuiDisplay(why)) GTEST_SKIP() << why;
    const fs::path folder = fs::temp_directory_path() / ("skirmora-panel-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    DebugPanel::Start();  // as the game manager does; only a development build has a panel to show
    DesktopRunSettings settings;
    settings.hidden = true;
    settings.screenshotFile = (folder / "shot.png").string();
    // One picture from before the key press and one from after it. F1 is queued in the fifth
    // frame, at about 0.17 s when a frame lasts a thirtieth of a second.
    settings.screenshotTimes = {0.1, 0.3};
    int frames = 0;
    const int code = DesktopBackend::Run(settings, [&](float dt) {
        Loop::Frame(dt);
        if (++frames == 5) {
            SDL_Event e{};
            e.type = SDL_KEYDOWN;
            e.key.keysym.sym = SDLK_F1;
            SDL_PushEvent(&e);
        }
        // Twelve frames reach about 0.4 s, beyond the second picture.
        return frames < 12;
    });
    ASSERT_EQ(code, 0);
    // Both files are read into memory before the folder is removed.
    const std::string before = Bytes(folder / "shot-0.10s.png"), after = Bytes(folder / "shot-0.30s.png");
    fs::remove_all(folder);
    // Two missing files would compare equal and let a release build pass without any picture.
    ASSERT_FALSE(before.empty());
    // Works both ways: a development build must show a difference, while a release build must give
    // the same file byte for byte.
    EXPECT_EQ(before != after, SKIRMORA_DEVELOPMENT_BUILD != 0);
}

#if SKIRMORA_DEVELOPMENT_BUILD
namespace {
// Feeds events straight to a panel and draws it by hand, without the window loop. The three
// options act on fields of this fixture, so a test reads a control's effect directly.
class GuiDebugPanel : public testing_support::GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        // A skip in the base SetUp returns only from that function, so it has to be asked for here
        // before the window is used.
        if (IsSkipped()) return;
        auto options = std::make_shared<DebugOptionsContainer>("Fixture");
        DebugOption count;
        count.kind = DebugOption::Kind::Action;
        // The member name is what OptionArea is asked for later. The displayed name may differ, as
        // it does here.
        count.member = "Count";
        count.category = "Data";
        count.displayName = "コインMax";
        // This callback and those below hold the fixture's address, so they may be called only
        // while the fixture lives.
        count.invoke = [this] { ++presses; };
        options->Add(count);
        DebugOption flag;
        flag.kind = DebugOption::Kind::Toggle;
        flag.member = "Flag";
        flag.category = "Debug";
        flag.displayName = "Flag";
        flag.getToggle = [this] { return flagOn; };
        flag.setToggle = [this](bool on) { flagOn = on; };
        options->Add(flag);
        DebugOption speed;
        speed.kind = DebugOption::Kind::Number;
        speed.member = "Speed";
        speed.category = "General";
        speed.displayName = "Speed";
        speed.minimum = 0;
        speed.maximum = 10;
        // Values are to land on multiples of 0.5 between 0 and 10, which the slider checks rely
        // on.
        speed.increment = 0.5f;
        speed.getNumber = [this] { return speedValue; };
        speed.setNumber = [this](float v) { speedValue = v; };
        options->Add(speed);
        DebugPanel::AddOptionsContainer(options);
        // Events come in window points and pictures in drawable pixels. Both sizes are taken from
        // the real window, as they differ on a dense screen.
        window.WindowSize(geometry.windowWidth, geometry.windowHeight);
        window.DrawableSize(geometry.drawableWidth, geometry.drawableHeight);
    }
    // One frame as the window loop draws it: the game, then the panel, read back.
    void Frame() {
        Draw();
        panel.Draw(geometry);
        // Read back last, so that the picture holds the game with the panel on top.
        shot.Capture(geometry.drawableWidth, geometry.drawableHeight);
    }
    // True means that the panel took the event, false that it is left to the game.
    bool Send(const SDL_Event& e) { return panel.Handle(e, geometry); }
    static SDL_Event Key(SDL_Keycode key) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        return e;
    }
    // Fills the button part of the event, so it serves presses and releases only. A motion keeps
    // its position in another part and is built by hand in the drag below. Fractions of a point
    // are cut off.
    static SDL_Event Mouse(Uint32 type, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = static_cast<int>(x);
        e.button.y = static_cast<int>(y);
        return e;
    }
    // SDL gives touch positions as fractions of the window, so points are divided by its size: in
    // a window 450 wide, x 225 becomes 0.5. The timestamp matters because a tap is judged by how
    // long it lasts.
    SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y, Uint32 ms) const {
        SDL_Event e{};
        e.type = type;
        e.common.timestamp = ms;
        e.tfinger.fingerId = id;
        e.tfinger.x = x / static_cast<float>(geometry.windowWidth);
        e.tfinger.y = y / static_cast<float>(geometry.windowHeight);
        return e;
    }
    // Presses and releases at the middle of an option's control, a frame apart, as a tester's click.
    void ClickOption(const std::string& member) {
        const DebugPanelOverlay::Area* a = panel.OptionArea(member);
        // Leaves only this helper when it fails; the calling test goes on.
        ASSERT_NE(a, nullptr) << member;
        const float x = a->x + a->width / 2, y = a->y + a->height / 2;
        EXPECT_TRUE(Send(Mouse(SDL_MOUSEBUTTONDOWN, x, y)));
        // Lets the panel draw one frame with the button held before it is released.
        Frame();
        EXPECT_TRUE(Send(Mouse(SDL_MOUSEBUTTONUP, x, y)));
        Frame();
    }
    std::vector<std::uint8_t> Picture() const { return shot.Pixels(); }

    DebugPanelOverlay panel;
    WindowGeometry geometry;
    int presses = 0;
    bool flagOn = false;
    // Starts away from 5, the middle of the range, so that a press on the slider's middle visibly
    // changes it.
    float speedValue = 3.0f;
};
}  // namespace

TEST_F(GuiDebugPanel, F1OpensItOverTheUnchangedPictureAndItsControlsAct) {
    Frame();
    // A copy of the game's picture without the panel, compared both with the open panel and after
    // it closes.
    const std::vector<std::uint8_t> game = Picture();
    EXPECT_FALSE(Send(Key(SDLK_F1))) << "until the game starts the panel, F1 is the game's";
    EXPECT_FALSE(panel.IsOpen());
    DebugPanel::Start();

    EXPECT_TRUE(Send(Key(SDLK_F1)));
    EXPECT_TRUE(panel.IsOpen());
    Frame();
    const auto area = panel.PanelArea();
    ASSERT_GT(area.width, 100);
    ASSERT_GT(area.height, 50);
    // Drawn over the game inside its own window only: the game's picture around it is as it was.
    int changedInside = 0, changedOutside = 0;
    // Drawable pixels per window point. The panel's area is in points, so at a scale of 2 pixel
    // 400 is looked up as point 200.
    const float sx = static_cast<float>(geometry.drawableWidth) / static_cast<float>(geometry.windowWidth);
    for (int y = 0; y < shot.Height(); y += 4)
        for (int x = 0; x < shot.Width(); x += 4) {
            // Three bytes a pixel, rows from the start of the buffer. Only every fourth pixel each
            // way is sampled, by its first two channels.
            const size_t i = (static_cast<size_t>(y) * shot.Width() + x) * 3;
            const bool differs = Picture()[i] != game[i] || Picture()[i + 1] != game[i + 1];
            (area.Contains(x / sx, y / sx) ? changedInside : changedOutside) += differs;
        }
    EXPECT_GT(changedInside, 100);
    EXPECT_EQ(changedOutside, 0);

    ClickOption("Count");
    EXPECT_EQ(presses, 1);
    ClickOption("Flag");
    EXPECT_TRUE(flagOn);
    // Dragging the slider from its middle to past its right end: the top of the range, on a step.
    const DebugPanelOverlay::Area* slider = panel.OptionArea("Speed");
    ASSERT_NE(slider, nullptr);
    const float sy = slider->y + slider->height / 2;
    EXPECT_TRUE(Send(Mouse(SDL_MOUSEBUTTONDOWN, slider->x + slider->width * 0.5f, sy)));
    Frame();
    // The press alone already sets the value, before any drag. The middle should give about 5, and
    // the wide limits leave room for the slider's exact shape.
    const float middle = speedValue;
    EXPECT_GT(middle, 3.0f);
    EXPECT_LT(middle, 7.0f);
    // Multiples of 0.5 are exact in a float, so the remainder can be compared with zero.
    EXPECT_FLOAT_EQ(std::fmod(middle, 0.5f), 0.0f) << middle;
    SDL_Event drag{};
    drag.type = SDL_MOUSEMOTION;
    // Forty points beyond the panel's right edge, which must hold the value at the top of the
    // range and not carry it further.
    drag.motion.x = static_cast<int>(area.x + area.width + 40);
    drag.motion.y = static_cast<int>(sy);
    EXPECT_TRUE(Send(drag)) << "a drag that began on the panel stays the panel's";
    Frame();
    // The release lands outside the panel but belongs to it, since the press did.
    EXPECT_TRUE(Send(Mouse(SDL_MOUSEBUTTONUP, area.x + area.width + 40, sy)));
    Frame();
    EXPECT_FLOAT_EQ(speedValue, 10.0f);

    // A press beside the panel is the game's.
    EXPECT_FALSE(Send(Mouse(SDL_MOUSEBUTTONDOWN, area.x + area.width + 20, area.y + area.height + 20)));
    // A release goes to whoever had the press, so this one is the game's too.
    EXPECT_FALSE(Send(Mouse(SDL_MOUSEBUTTONUP, area.x + area.width + 20, area.y + area.height + 20)));
    EXPECT_FALSE(Send(Key(SDLK_a))) << "keys other than F1 go on to the game";

    EXPECT_TRUE(Send(Key(SDLK_F1)));
    EXPECT_FALSE(panel.IsOpen());
    Frame();
    // Closing must leave no trace: every byte equals the picture taken before the panel was
    // opened.
    EXPECT_EQ(Picture(), game);
    const float cx = area.x + area.width / 2, cy = area.y + area.height / 2;
    EXPECT_FALSE(Send(Mouse(SDL_MOUSEBUTTONDOWN, cx, cy))) << "a closed panel takes nothing";
    EXPECT_EQ(presses, 1);
}

TEST_F(GuiDebugPanel, AThreeFingerTapTogglesItAndAFingerOnItPressesItsButtons) {
    DebugPanel::Start();
    Frame();
    // The spot has to lie off the panel. The second tap comes while it is open, and its first two
    // fingers must still go to the game.
    const float x = geometry.windowWidth * 0.5f, y = geometry.windowHeight * 0.8f;
    // Puts three fingers down at one time and lifts them 150 ms later, noting for each event
    // whether the panel took it (t) or left it to the game (g).
    auto threeFingerTap = [&](Uint32 at) {
        std::string taken;
        for (SDL_FingerID f : {1, 2, 3})
            taken += Send(Finger(SDL_FINGERDOWN, f, x + f * 20, y, at)) ? 't' : 'g';
        for (SDL_FingerID f : {1, 2, 3})
            taken += Send(Finger(SDL_FINGERUP, f, x + f * 20, y, at + 150)) ? 't' : 'g';
        return taken;
    };
    // Only the third finger is taken, both going down and coming up. The first two were the game's
    // before the gesture could be known.
    EXPECT_EQ(threeFingerTap(1000), "ggtggt") << "the game keeps the fingers it saw go down";
    ASSERT_TRUE(panel.IsOpen());
    Frame();

    const DebugPanelOverlay::Area* button = panel.OptionArea("Count");
    ASSERT_NE(button, nullptr);
    const float bx = button->x + button->width / 2, by = button->y + button->height / 2;
    EXPECT_TRUE(Send(Finger(SDL_FINGERDOWN, 7, bx, by, 3000)));
    EXPECT_TRUE(Send(Finger(SDL_FINGERUP, 7, bx, by, 3050)));  // within one frame: still a click
    // Press and release arrived with no frame between them, so two frames are drawn before the
    // count is read.
    Frame();
    Frame();
    EXPECT_EQ(presses, 1);
    EXPECT_FALSE(Send(Finger(SDL_FINGERDOWN, 8, x, geometry.windowHeight - 5.0f, 4000))) << "off the panel";
    EXPECT_FALSE(Send(Finger(SDL_FINGERUP, 8, x, geometry.windowHeight - 5.0f, 4050)));

    // The same gesture closes the panel, and the events are shared out just as when it opened.
    EXPECT_EQ(threeFingerTap(5000), "ggtggt");
    EXPECT_FALSE(panel.IsOpen());
}
#endif

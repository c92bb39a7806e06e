// The window loop: real-time frames through eng::Loop, screenshots at game times showing the frame of
// their time, and no game time passing while the window has lost the focus it had.
#include <SDL2/SDL.h>
#include <png.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <thread>
#include <utility>
#include <vector>

#include "desktop/support/GuiDisplay.h"
#include "engine/core/base/Time.h"
#include "engine/core/loop/Loop.h"
#include "engine/core/scene/GameObject.h"
#include "engine/core/ui/UiElements.h"
#include "engine/core/ui/UiRect.h"
#include "engine/desktop/DesktopBackend.h"
#include "support/Harness.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {
// Gives each test a scratch folder of its own and skips it where no display can be had.
class GuiBackend : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        std::string why;
        // A skip returns from SetUp here, before the folder is named or made. The test body is
        // then passed over, but TearDown still runs, with an empty path to remove.
        if (!testing_support::EnsureGuiDisplay(why)) GTEST_SKIP() << why;
        // The process number keeps test processes running side by side out of each other's
        // pictures.
        folder = fs::temp_directory_path() / ("skirmora-backend-" + std::to_string(::getpid()));
        fs::create_directories(folder);
    }
    void TearDown() override {
        fs::remove_all(folder);
        EngineTest::TearDown();
    }
    // SDL copies the event into its queue, so the local one may end with this call. The queue
    // takes events from other threads too, which the focus test relies on.
    static void PushWindowEvent(Uint8 kind) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = kind;
        SDL_PushEvent(&e);
    }
    fs::path folder;
};
}  // namespace

TEST_F(GuiBackend, ScreenshotsLandAtTheirGameTimes) {
    DesktopRunSettings settings;
    settings.hidden = true;
    settings.screenshotFile = (folder / "shot.png").string();
    // Given out of order on purpose: the pictures must follow the times, not their places in the
    // list.
    settings.screenshotTimes = {0.2, 0.1};
    // The game time at the end of the frame in which each file first exists.
    std::map<std::string, double> seenAt;
    auto watch = Loop::AddCallback(FramePhase::EndOfFrame, [&] {
        // Only the first sighting is recorded. A later frame finds the name in the map and leaves
        // its time alone.
        for (const char* name : {"shot-0.10s.png", "shot-0.20s.png"})
            if (!seenAt.count(name) && fs::exists(folder / name)) seenAt[name] = Time::unscaledTime();
    });
    int frames = 0;
    const int code = DesktopBackend::Run(settings, [&](float dt) {
        Loop::Frame(dt);
        // False on the twelfth frame ends the run. At about a thirtieth of a second each, twelve
        // frames make 0.4 s, well past the later picture.
        return ++frames < 12;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(frames, 12);
    // Checked before the lookups below, since indexing the map with a missing name would quietly
    // add it with time 0.
    ASSERT_EQ(seenAt.size(), 2u);
    // The small allowance covers frame times whose sum falls a hair short of 0.1.
    EXPECT_GE(seenAt["shot-0.10s.png"], 0.1 - 1e-6);
    EXPECT_LT(seenAt["shot-0.10s.png"], 0.2);
    EXPECT_GE(seenAt["shot-0.20s.png"], 0.2 - 1e-6);
    EXPECT_LT(seenAt["shot-0.20s.png"], 0.3);
    EXPECT_GT(fs::file_size(folder / "shot-0.10s.png"), 100u);
    EXPECT_FALSE(fs::exists(folder / "shot.png")) << "several times each get their own name";
}

TEST_F(GuiBackend, AScreenshotShowsTheFrameOfItsTime) {
    // A screen-filling panel whose colour tells the frames apart.
    auto* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<UiRect>()->Stretch();
    auto* fill = GameObject::Create("Fill", &canvas->transform());
    fill->AddComponent<UiRect>()->Stretch();
    auto* image = fill->AddComponent<UiImage>();
    std::vector<std::pair<double, int>> frameRed;  // game time, red of the frame drawn then
    auto paint = Loop::AddCallback(FramePhase::LateUpdate, [&] {
        // Ten frames give 0, 20, 40 up to 180, so no value repeats. Neighbours lie 20 apart, far
        // more than the tolerance of 2 used on the pixel below.
        const int red = static_cast<int>(frameRed.size() * 20 % 250);
        image->color = Color{static_cast<float>(red) / 255.0f, 0.5f, 0.5f, 1.0f};
        frameRed.emplace_back(Time::unscaledTime(), red);
    });
    DesktopRunSettings settings;
    settings.hidden = true;
    settings.screenshotFile = (folder / "shot.png").string();
    // With a single time the file keeps its plain name, shot.png.
    settings.screenshotTimes = {0.15};
    int frames = 0;
    ASSERT_EQ(DesktopBackend::Run(settings,
                                  [&](float dt) {
                                      Loop::Frame(dt);
                                      return ++frames < 10;
                                  }),
              0);
    int expected = -1;
    // Finds the first frame that reached 0.15 s. If the times ran 0.033, 0.067, 0.100, 0.133,
    // 0.167, that is the fifth, whose red is 4 * 20 = 80.
    for (const auto& [at, red] : frameRed)
        if (expected < 0 && at + 1e-6 >= 0.15) expected = red;
    ASSERT_GE(expected, 0);
    png_image png{};
    // libpng's simplified reader wants a zeroed struct with the version filled in before the first
    // call.
    png.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&png, (folder / "shot.png").c_str()));
    // Must be set before the buffer is sized: PNG_IMAGE_SIZE depends on it, and it fixes three
    // bytes a pixel whatever the file itself holds.
    png.format = PNG_FORMAT_RGB;
    std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(png));
    ASSERT_TRUE(png_image_finish_read(&png, nullptr, pixels.data(), 0, nullptr));
    // Whole rows above the middle, plus half a row, times three bytes. The rows are packed without
    // padding, as the zero stride in the read asks.
    const std::size_t centre = (png.height / 2 * png.width + png.width / 2) * 3;
    EXPECT_NEAR(pixels[centre], expected, 2) << "the picture is of another frame than the one at 0.15 s";
    // Green stays at 0.5, which is 127.5 of 255 and may round either way.
    EXPECT_NEAR(pixels[centre + 1], 128, 2);
}

TEST_F(GuiBackend, LosingTheFocusItHadPausesTheGame) {
    DesktopRunSettings settings;
    settings.hidden = true;
    std::vector<bool> pauses;
    settings.onPause = [&](bool paused) { pauses.push_back(paused); };
    int frames = 0;
    std::thread resumer;
    const auto start = std::chrono::steady_clock::now();
    const int code = DesktopBackend::Run(settings, [&](float dt) {
        Loop::Frame(dt);
        if (++frames == 3) {
            // The gain has to come first: only a focus the window had can be lost, and a hidden
            // window has not been given one.
            PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
            PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
            // The focus must come back from another thread, because this step is not expected to
            // run while the game is paused.
            resumer = std::thread([] {
                std::this_thread::sleep_for(std::chrono::milliseconds(600));
                PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
            });
        }
        return frames < 8;
    });
    // A thread still joinable when it is destroyed ends the whole program, so it is joined before
    // the checks.
    resumer.join();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(code, 0);
    // Exactly one pause and then one resume, with no repeats.
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
    // Eight frames of about a thirtieth of a second, though more than 0.6 s went by on the clock.
    EXPECT_GT(wall, 0.6);
    // Eight frames come to about 0.27 s. Had the 0.6 s wait been counted as well, the sum would be
    // near 0.87 s.
    EXPECT_LT(Time::unscaledTime(), 0.45);
}

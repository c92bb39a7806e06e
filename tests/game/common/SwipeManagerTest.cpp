// Swipe directions, the trailing point, taps, pauses, angle snapping, physics-step timing and settings.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/SwipeManager.h"
#include "engine/core/app/Application.h"
#include "engine/core/base/AssetPaths.h"
#include "engine/core/base/Log.h"
#include "engine/core/base/Time.h"
#include "engine/core/input/Input.h"
#include "engine/core/input/VirtualController.h"
#include "engine/core/loop/Loop.h"
#include "engine/core/scene/GameObject.h"
#include "support/Harness.h"

using CommonLibrary::SwipeManager;
using eng::Input;
using eng::Vec2;

namespace {

// Feeds a simulated finger or gamepad stick into the swipe detector frame by frame and checks the
// moves and ends it publishes. Touch sets the finger and runs one frame; the input hook updates
// the input for that frame, and detection runs in physics steps, so the frame length decides how
// many steps see a phase. The fixture collects moves and counts ends, and tests call Clear to drop
// those caused by their own preparation. The settings tests at the end need no fixture and work on
// parsing and loading alone.
constexpr float STEP = 0.02f;  // one frame of this length runs exactly one physics step

class SwipeManagerTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        eng::Loop::SetInputHook([] { Input::BeginFrame(); });
        manager = eng::GameObject::Create("SwipeManager")->AddComponent<SwipeManager>();
        manager->Initialize();
        eng::AddTo(manager->SwipeAsObservable().Subscribe(
                       [this](const SwipeManager::MoveInfo& m) { moves.push_back(m); }),
                   *manager);
        eng::AddTo(manager->SwipeEndAsObservable().Subscribe([this](const eng::Unit&) { ++ends; }), *manager);
    }
    void TearDown() override {
        // The hook belongs to the loop and would outlast this fixture. The input is reset as well,
        // because some tests finish with the finger still down.
        eng::Loop::SetInputHook(nullptr);
        EngineTest::TearDown();
        Input::ResetForTests();
    }
    // One frame with the finger at `position` (down) or lifted there (up).
    void Touch(bool down, Vec2 position, float dt = STEP) {
        Input::SetFinger(0, down, position);
        eng::Loop::Frame(dt);
    }
    void Idle(float dt = STEP) { eng::Loop::Frame(dt); }
    void Clear() {
        moves.clear();
        ends = 0;
    }

    SwipeManager* manager = nullptr;
    std::vector<SwipeManager::MoveInfo> moves;
    int ends = 0;
};

TEST_F(SwipeManagerTest, StraightSwipesGiveClockwiseDegreesFromUp) {
    struct Case {
        const char* name;
        Vec2 direction;
        float degree;
    };
    // The range is [-90, 270): left is -90, and down-left stays above 180 instead of wrapping.
    for (const Case& c :
         {Case{"up", {0, 1}, 0}, Case{"right", {1, 0}, 90}, Case{"down", {0, -1}, 180},
          Case{"left", {-1, 0}, -90}, Case{"up-left", {-1, 1}, -45}, Case{"down-left", {-1, -1}, 225}}) {
        SCOPED_TRACE(c.name);
        const Vec2 start{500, 500};
        Touch(true, start);
        // The step in which the finger lands already publishes a move, so it is dropped to leave
        // exactly the one under test.
        Clear();
        Touch(true, start + c.direction * 40.0f);
        ASSERT_EQ(moves.size(), 1u);
        EXPECT_NEAR(moves[0].Degree(), c.degree, 1e-3);
        // While the finger is down the speed is the length of a physics step, whatever distance
        // the finger covered: 40 px here gives the same value as a motionless tap.
        EXPECT_FLOAT_EQ(moves[0].Speed(), eng::Time::fixedDeltaTime());
        // Lifting the finger lets the next case begin with a new touch, which sets both points to
        // its own start.
        Touch(false, start + c.direction * 40.0f);
        Idle();
    }
}

// The gamepad's stick is a finger to the swipe: it runs the way the stick leans, follows a turn of the
// stick within a few steps, and letting go of the stick ends the swipe.
TEST_F(SwipeManagerTest, TheGamepadStickSwipesLikeAFinger) {
    eng::Screen::SetResolution(750, 1334, false);
    using eng::VirtualController;
    VirtualController::SetStick({0.8f, 0});
    for (int i = 0; i < 4; ++i) Idle();
    EXPECT_NEAR(moves.back().Degree(), 90, 1e-3);
    EXPECT_FLOAT_EQ(moves.back().Speed(), eng::Time::fixedDeltaTime());
    VirtualController::SetStick({0, 0.8f});
    // While the finger is beyond the threshold, the trailing point closes half of the gap in each
    // step. The old direction therefore fades over several steps instead of flipping at once,
    // hence five steps and a tolerance of 5 degrees.
    for (int i = 0; i < 5; ++i) Idle();
    EXPECT_LT(std::abs(moves.back().Degree()), 5.0f);
    // Held still the run goes on (and the bullet keeps charging).
    Clear();
    VirtualController::SetStick({-0.5f, -0.5f});
    for (int i = 0; i < 8; ++i) Idle();
    EXPECT_NEAR(moves.back().Degree(), 225, 5.0f);  // down-left, clockwise from up
    EXPECT_EQ(ends, 0);
    VirtualController::SetStick({0, 0});
    Idle();
    EXPECT_EQ(ends, 1);
    // The step that ends the swipe publishes no move, so one more frame has to run before the
    // latest move shows speed 0.
    Idle();
    EXPECT_EQ(moves.back().Speed(), 0.0f);
}

TEST_F(SwipeManagerTest, TapWithoutMovementKeepsTheLastDirectionAndEndsTheSwipe) {
    Touch(true, {100, 100});
    Touch(true, {160, 100});  // a swipe to the right
    Touch(false, {160, 100});
    Idle();
    Clear();

    Touch(true, {300, 700});  // the began step resets both points and already runs
    EXPECT_EQ(manager->TapStartPoint(), Vec2(300, 700));
    EXPECT_EQ(manager->PrevTapPoint(), Vec2(300, 700));
    Touch(true, {300, 700});
    Touch(true, {300, 700});
    // Three steps ran with the finger down, the landing one included, and each published a move.
    ASSERT_EQ(moves.size(), 3u);
    for (const auto& m : moves) {
        EXPECT_NEAR(m.Degree(), 90, 1e-3);
        EXPECT_FLOAT_EQ(m.Speed(), eng::Time::fixedDeltaTime());
    }
    EXPECT_EQ(ends, 0);

    Touch(false, {300, 700});
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(moves.size(), 3u) << "the lifting step emits no move";

    Idle();  // no finger: the move stream goes on with speed 0 and the old direction
    ASSERT_EQ(moves.size(), 4u);
    EXPECT_NEAR(moves[3].Degree(), 90, 1e-3);
    EXPECT_EQ(moves[3].Speed(), 0.0f);
    EXPECT_EQ(ends, 1);
}

TEST_F(SwipeManagerTest, TrailingPointFollowsHalfwayOnlyBeyondTheThreshold) {
    struct Case {
        const char* name;
        Vec2 finger;
        Vec2 trailing;
    };
    const Vec2 start{100, 100};
    // With the rate at 0.5 and the threshold at 20 px, a finger 30 px away pulls the point 15 px,
    // from y = 100 to 115. The comparison is strict, so exactly 20 px leaves it alone, while 21 px
    // moves it by 10.5, to 89.5.
    for (const Case& c :
         {Case{"30 px away moves 15 px", {100, 130}, {100, 115}},
          Case{"exactly 20 px away stays", {120, 100}, start}, Case{"10 px away stays", {92, 106}, start},
          Case{"just past 20 px moves halfway", {100, 79}, {100, 89.5f}}}) {
        SCOPED_TRACE(c.name);
        Touch(true, start);
        Touch(true, c.finger);
        EXPECT_FLOAT_EQ(manager->PrevTapPoint().x, c.trailing.x);
        EXPECT_FLOAT_EQ(manager->PrevTapPoint().y, c.trailing.y);
        EXPECT_EQ(manager->TapStartPoint(), start);
        Touch(false, c.finger);
        Idle();
    }
}

TEST_F(SwipeManagerTest, DirectionIsMeasuredFromTheTrailingPointNotTheStart) {
    Touch(true, {100, 100});
    Touch(true, {100, 160});  // up: trailing point to (100, 130)
    EXPECT_EQ(manager->PrevTapPoint(), Vec2(100, 130));
    Clear();
    // 15 px right of the trailing point and still far above the start: a wiggle to the right
    // reads as right, and the point stays within the threshold.
    Touch(true, {115, 130});
    ASSERT_EQ(moves.size(), 1u);
    // Measured from the start point (100, 100), the finger at (115, 130) would read as about 27
    // degrees. From the trailing point (100, 130) it is exactly 90.
    EXPECT_NEAR(moves[0].Degree(), 90, 1e-3);
    EXPECT_EQ(manager->PrevTapPoint(), Vec2(100, 130));
}

TEST_F(SwipeManagerTest, FingerBackOnItsStartPointKeepsTheDirection) {
    Touch(true, {100, 100});
    Touch(true, {100, 110});  // up, within the threshold
    Touch(true, {90, 100});   // left of the trailing point
    Clear();
    Touch(true, {100, 100});  // back on the start point, right of where it was
    ASSERT_EQ(moves.size(), 1u);
    // Neither 10 px move passed the threshold, so the trailing point is still the start point. The
    // finger now lies on it and gives no direction, so the -90 of the previous step stays, even
    // though the finger just moved right.
    EXPECT_NEAR(moves[0].Degree(), -90, 1e-3);
}

TEST_F(SwipeManagerTest, PausedDetectionEmitsNothingAndTracksNothing) {
    manager->SetSwipeValid(false);
    EXPECT_FALSE(manager->IsSwipeValid());
    Touch(true, {100, 100});
    Touch(true, {100, 200});
    Touch(false, {100, 200});
    Idle();
    EXPECT_TRUE(moves.empty());
    EXPECT_EQ(ends, 0);
    // Had the paused touch been tracked, the start point would be (100, 100); it still has its
    // initial value.
    EXPECT_EQ(manager->TapStartPoint(), Vec2(0, 0));

    manager->SetSwipeValid(true);
    Touch(true, {50, 50});
    Touch(false, {50, 50});
    // The landing step gives the one move and the lifting step the one end; nothing from the
    // paused touch is delivered late.
    EXPECT_EQ(moves.size(), 1u);
    EXPECT_EQ(ends, 1);
}

TEST_F(SwipeManagerTest, DetectionStartsOnceAndStopsWithItsObject) {
    auto* other = eng::GameObject::Create("Other")->AddComponent<SwipeManager>();
    int otherMoves = 0;
    eng::AddTo(other->SwipeAsObservable().Subscribe([&](const SwipeManager::MoveInfo&) { ++otherMoves; }),
               *other);
    Idle();
    EXPECT_EQ(otherMoves, 0) << "nothing is detected before Initialize";
    EXPECT_FALSE(other->IsInitialized());

    Clear();
    manager->Initialize();
    EXPECT_TRUE(manager->IsInitialized());
    Idle();
    Idle();
    // Two frames run one step each. A second detection would have doubled the moves to 4.
    EXPECT_EQ(moves.size(), 2u) << "a second Initialize adds no second detection";

    EXPECT_EQ(SwipeManager::Instance(), manager);
    eng::GameObject::Destroy(&manager->gameObject());
    Idle();  // destroyed at the end of this frame
    Clear();
    Idle();
    EXPECT_TRUE(moves.empty());
    // The other component is still alive here, but it does not take the place of the destroyed
    // one.
    EXPECT_EQ(SwipeManager::Instance(), nullptr);
}

TEST_F(SwipeManagerTest, EveryPhysicsStepOfAFrameSeesThatFramesPhase) {
    Touch(true, {100, 100});
    Touch(true, {100, 140});
    Clear();
    Touch(false, {100, 140}, 2 * STEP);  // two steps in one frame both see the lift
    EXPECT_EQ(ends, 2);
    EXPECT_TRUE(moves.empty());
    Idle();

    // A frame without a physics step loses its began phase: the points stay where the last touch left them.
    const Vec2 trailing = manager->PrevTapPoint();
    // Two half-length frames add up to one physics step, which falls in the second frame, when the
    // finger is already held. It is therefore treated as part of the old touch: the trailing point
    // goes from (100, 120) halfway to the finger, to (250, 260), while the start point stays.
    Touch(true, {400, 400}, STEP / 2);
    Touch(true, {400, 400}, STEP / 2);
    EXPECT_EQ(manager->TapStartPoint(), Vec2(100, 100));
    EXPECT_NE(manager->PrevTapPoint(), trailing) << "the far finger drags the old trailing point";
}

TEST_F(SwipeManagerTest, CorrectAngleSnapsHalvesToTheEvenMultiple) {
    struct Case {
        float degree;
        int divideCount;
        float expected;
    };
    // The angle is divided by 360 / divideCount, rounded with halves going to the even number, and
    // multiplied back. In 8 parts of 45 degrees, 67.5 is 1.5 parts and becomes 2, or 90, while
    // 112.5 is 2.5 parts and also becomes 2. With one part, 540 is 1.5 turns and becomes 720. A
    // count of 0 returns the angle unchanged.
    for (const Case& c : {Case{100, 8, 90}, Case{22.5f, 8, 0}, Case{67.5f, 8, 90}, Case{112.5f, 8, 90},
                          Case{157.5f, 8, 180}, Case{-22.5f, 8, 0}, Case{-67.5f, 8, -90}, Case{-100, 8, -90},
                          Case{269, 8, 270}, Case{45, 4, 0}, Case{135, 4, 180}, Case{50, 4, 90},
                          Case{30, 1, 0}, Case{180, 1, 0}, Case{540, 1, 720}, Case{37, 0, 37}}) {
        EXPECT_FLOAT_EQ(SwipeManager::CorrectAngle(c.degree, c.divideCount), c.expected)
            << c.degree << " in " << c.divideCount;
    }
}

TEST_F(SwipeManagerTest, ShippedSettingsAreAppliedWhenTheComponentWakes) {
    // The defaults are 20 and 0.5 too, so the two values alone could not tell a loaded file from a
    // failed load. The empty error log makes that distinction.
    EXPECT_TRUE(eng::Log::ErrorLines().empty());
    EXPECT_EQ(manager->PrevThresholdTemp(), 20.0f);
    EXPECT_EQ(manager->TrailingRate(), 0.5f);
}

TEST_F(SwipeManagerTest, ChangedSettingsChangeTheTrailingPoint) {
    manager->SetPrevThresholdTemp(35);
    Touch(true, {0, 0});
    Touch(true, {0, 30});
    // 30 px would have moved the point under the threshold of 20 but stays within 35. The 40 px
    // below exceeds it, and the rate of 0.25 then moves the point 10 px.
    EXPECT_EQ(manager->PrevTapPoint(), Vec2(0, 0));
    manager->SetTrailingRate(0.25f);
    Touch(true, {0, 40});
    EXPECT_EQ(manager->PrevTapPoint(), Vec2(0, 10));
}

TEST(SwipeSettingsTest, BadSettingsAreRejectedWithTheReason) {
    struct Case {
        const char* text;
        const char* reason;
    };
    for (const Case& c :
         {Case{"{", "parse"}, Case{"[]", "expected an object"},
          Case{R"({"prevThresholdTemp": 1e400})", "(/prevThresholdTemp): the number 1e400 is out of range"},
          Case{R"({"prevThresholdTemp": "20"})", "expected a number"},
          Case{R"({"prevThresholdTemp": -1})", "prevThresholdTemp"},
          Case{R"({"trailingRate": 0})", "trailingRate"}, Case{R"({"trailingRate": 1.5})", "trailingRate"},
          Case{R"({"prevThreshold": 20})", "unknown key \"prevThreshold\""}}) {
        SwipeManager::Settings settings;
        // 7 is neither the default nor a number in any of the texts, so a write made before the
        // rejection would show.
        settings.prevThresholdTemp = 7;
        std::string error;
        EXPECT_FALSE(SwipeManager::ParseSettings(c.text, settings, error)) << c.text;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << " gave: " << error;
        EXPECT_EQ(settings.prevThresholdTemp, 7) << "a rejected file changes nothing";
    }
    SwipeManager::Settings settings;
    std::string error;
    // A rate of 1 is the upper end of the range and is accepted, whereas 0 and 1.5 were refused
    // above.
    ASSERT_TRUE(SwipeManager::ParseSettings(R"({"trailingRate": 1})", settings, error)) << error;
    EXPECT_EQ(settings.trailingRate, 1.0f);
    EXPECT_EQ(settings.prevThresholdTemp, 20.0f) << "a key left out keeps its default";
}

TEST(SwipeSettingsTest, MissingOrBrokenFileGivesDefaultsAndOneErrorLine) {
    eng::Log::Clear();
    eng::Log::SetQuiet(true);
    const auto dir = std::filesystem::temp_directory_path() / "skirmora_swipe_settings";
    std::filesystem::create_directories(dir / "config");
    // The threshold of 35 is valid and only the rate is out of range. The whole file is dropped
    // all the same, so the threshold must come out as the default 20 and not as 35.
    std::ofstream(dir / "config" / "Swipe.json") << R"({"prevThresholdTemp": 35, "trailingRate": 2})";
    const std::string savedRoot = eng::AssetPaths::Root();
    eng::AssetPaths::SetRoot(dir.string());

    const auto broken = SwipeManager::LoadSettings(SwipeManager::SETTINGS_PATH);
    const auto missing = SwipeManager::LoadSettings("config/NoSuchSwipe.json");

    // The asset root is shared by the whole process, so it is restored before the checks; the
    // ASSERT below may leave the test early.
    eng::AssetPaths::SetRoot(savedRoot);
    std::filesystem::remove_all(dir);
    eng::Log::SetQuiet(false);
    for (const auto& s : {broken, missing}) {
        EXPECT_EQ(s.prevThresholdTemp, 20.0f);
        EXPECT_EQ(s.trailingRate, 0.5f);
    }
    // One line per failed load, in the order of the calls: the broken file first, then the missing
    // one.
    ASSERT_EQ(eng::Log::ErrorLines().size(), 2u);
    EXPECT_NE(eng::Log::ErrorLines()[0].find("config/Swipe.json"), std::string::npos);
    EXPECT_NE(eng::Log::ErrorLines()[0].find("trailingRate"), std::string::npos);
    EXPECT_NE(eng::Log::ErrorLines()[1].find("NoSuchSwipe.json"), std::string::npos);
}

}  // namespace

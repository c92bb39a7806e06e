// Touch queries over zero, one and two fingers in each phase.
#include <gtest/gtest.h>

#include <vector>

#include "common/InputManager.h"
#include "engine/core/input/Input.h"

using CommonLibrary::InputManager;
using eng::Input;
using eng::Vec2;

namespace {

// Plays short scripts of finger states into the engine's input and checks what the touch queries
// answer after the last frame of each. A Finger is one finger's state in one frame, and an
// Expected row holds the answers. The input state is global, so it is reset before each script and
// once more after the last.
struct Finger {
    int id;
    bool down;
    Vec2 position;
};

// Feeds each frame's finger states and derives that frame's phases, the way the backend does.
void Frames(const std::vector<std::vector<Finger>>& frames) {
    Input::ResetForTests();
    // A frame's fingers are all set before BeginFrame() derives the phases. A finger that a frame
    // leaves out keeps its last state, so one that is down stays down.
    for (const auto& frame : frames) {
        for (const Finger& f : frame) Input::SetFinger(f.id, f.down, f.position);
        Input::BeginFrame();
    }
}

// single wants exactly one touch and twin exactly two, while moreThanSingle already holds for one.
// A finger still counts in the frame it is lifted.
struct Expected {
    bool began, ended, single, moreThanSingle, twin;
    Vec2 position;
    float distance;
};

TEST(InputManagerTest, QueriesFollowTheFirstTouchAndTheTouchCount) {
    // The points lie 30 and 40 apart on the axes, hence the distance of 50.
    const Vec2 a{100, 200}, b{130, 240};
    struct Case {
        const char* name;
        std::vector<std::vector<Finger>> frames;
        Expected expected;
    };
    // Finger 0 comes before finger 1 whichever landed first: landing second, it still gives began
    // and position a.
    const std::vector<Case> cases = {
        {"no touch", {{}}, {false, false, false, false, false, {0, 0}, 0}},
        {"finger goes down", {{{0, true, a}}}, {true, false, true, true, false, a, 0}},
        {"finger held still", {{{0, true, a}}, {{0, true, a}}}, {false, false, true, true, false, a, 0}},
        {"finger moves", {{{0, true, a}}, {{0, true, b}}}, {false, false, true, true, false, b, 0}},
        {"finger lifted", {{{0, true, a}}, {{0, false, b}}}, {false, true, true, true, false, b, 0}},
        {"finger gone a frame after lifting",
         {{{0, true, a}}, {{0, false, a}}, {}},
         {false, false, false, false, false, {0, 0}, 0}},
        {"two fingers, the first just down",
         {{{1, true, b}}, {{0, true, a}}},
         {true, false, false, true, true, a, 50}},
        {"two fingers, the second just down",
         {{{0, true, a}}, {{1, true, b}}},
         {false, false, false, true, true, a, 50}},
        {"first of two lifted",
         {{{0, true, a}, {1, true, b}}, {{0, false, a}}},
         {false, true, false, true, true, a, 50}},
        {"three fingers",
         {{{0, true, a}, {1, true, b}, {2, true, {0, 0}}}},
         {true, false, false, true, false, a, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Frames(c.frames);
        EXPECT_EQ(InputManager::IsBeganSingleTap(), c.expected.began);
        EXPECT_EQ(InputManager::IsEndSingleTap(), c.expected.ended);
        EXPECT_EQ(InputManager::IsSingleTap(), c.expected.single);
        EXPECT_EQ(InputManager::IsMoreThanSingleTap(), c.expected.moreThanSingle);
        EXPECT_EQ(InputManager::IsDoubleTap(), c.expected.twin);
        EXPECT_EQ(InputManager::SinglePosition(), c.expected.position);
        EXPECT_FLOAT_EQ(InputManager::DoubleDistance(), c.expected.distance);
    }
    Input::ResetForTests();
}

}  // namespace

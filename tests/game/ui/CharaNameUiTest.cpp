// Where a name label goes for a projected character: inside, on and past the edges, behind the camera, dead.
#include <gtest/gtest.h>

#include "ui/CharaNameUi.h"

using Skirmora::CharaNameUi;
using Arrow = CharaNameUi::Placement::Arrow;

namespace {
struct Case {
    const char* what;
    eng::Vec2 p;
    float depth;
    bool isPlayer, isAlive;
    eng::Vec2 expected;
    Arrow arrow;
    bool aims;
};
}  // namespace

TEST(CharaNameUiPlace, FollowsTheRulesForEveryKindOfPosition) {
    const eng::Vec2 hud{750, 1334};  // w/2 = 375, h/2 = 667; clamps at ±240 and ±617
    const Case cases[] = {
        {"inside", {100, 0}, 10, false, true, {100, 200}, Arrow::Hide, false},
        {"exactly on the right edge counts as outside",
         {375, -200},
         10,
         false,
         true,
         {240, 0},
         Arrow::Show,
         true},
        {"just inside the right edge", {374.9f, -200}, 10, false, true, {240, 0}, Arrow::Hide, false},
        {"above the top", {0, 600}, 10, true, true, {0, 617}, Arrow::Show, true},
        {"behind the camera pins to the bottom edge unclamped",
         {900, 100},
         -3,
         false,
         true,
         {900, -667},
         Arrow::Show,
         false},
        {"dead computer character is parked", {0, 0}, 10, false, false, {5000, 5000}, Arrow::Leave, false},
        {"dead player stays in play", {0, 0}, 10, true, false, {0, 200}, Arrow::Hide, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto placed = CharaNameUi::Place(c.p, c.depth, hud, c.isPlayer, c.isAlive);
        EXPECT_FLOAT_EQ(placed.position.x, c.expected.x);
        EXPECT_FLOAT_EQ(placed.position.y, c.expected.y);
        EXPECT_EQ(placed.arrow, c.arrow);
        EXPECT_EQ(placed.aimArrow, c.aims);
    }
}

TEST(CharaNameUiPlace, ArrowPointsFromTheCentreTowardsTheCharacter) {
    const auto placed = CharaNameUi::Place({375, -200}, 5, {750, 1334}, false, true);  // q = (375, 0)
    EXPECT_FLOAT_EQ(placed.direction.x, 1.0f);
    EXPECT_FLOAT_EQ(placed.direction.y, 0.0f);
}

// Where a name label goes for a projected character: over it, pushed under the clock's band, as an edge
// marker past the edges or behind the camera, parked when dead; and labels spread so none overlaps.
#include <gtest/gtest.h>

#include "ui/CharaNameUi.h"
#include "ui/KnockOutMarks.h"
#include "ui/NameLabelBoard.h"

using Skirmora::CharaNameUi;
using Skirmora::KnockOutMarks;
using Skirmora::NameLabelBoard;
using Arrow = CharaNameUi::Placement::Arrow;

namespace {
const eng::Vec2 HUD{750, 1334};  // w/2 = 375, h/2 = 667; the band starts at 667 - 150 = 517
const eng::Vec2 HALF{100, 22};   // a full label's half size

// One projected character and the placement it must get. p is the projected point with the origin
// at the middle of the HUD and y upwards; a negative depth means behind the camera. edge tells
// whether the label has become an edge marker.
struct Case {
    const char* what;
    eng::Vec2 p;
    float depth;
    bool isPlayer, isAlive;
    eng::Vec2 expected;
    Arrow arrow;
    bool edge;
};
}  // namespace

TEST(CharaNameUiPlace, FollowsTheRulesForEveryKindOfPosition) {
    // The lower side of the clock's band, 517 here. Shown labels are held to it, where the bare
    // screen edge would be 667.
    const float top = 667 - CharaNameUi::TOP_BAND;
    // An edge marker's centre stays half its size inside the border, so the whole marker is
    // visible when it is pushed against a side or the band.
    const float edgeX = 375 - CharaNameUi::EDGE_HALF_WIDTH, edgeY = top - CharaNameUi::EDGE_HALF_HEIGHT;
    // Traced examples: at x = 360 a label of half width 100 is pulled in to 375 - 100 = 275. At y
    // = 450 the usual place, 175 higher, would be 625 and above 517, so the label goes 40 below
    // the point, to 410. The point at y = 600 is itself above 517, so it gets an edge marker
    // although it is on the screen. Death parks a label at 5000, 5000 only for computer
    // characters.
    const Case cases[] = {
        {"over the head", {100, 0}, 10, false, true, {100, CharaNameUi::LABEL_OFFSET_Y}, Arrow::Hide, false},
        {"near a side, kept whole on screen", {360, 0}, 10, false, true, {275, 175}, Arrow::Hide, false},
        {"no room under the band: under the feet", {0, 450}, 10, false, true, {0, 410}, Arrow::Hide, false},
        {"feet inside the band: an edge marker under it",
         {0, 600},
         10,
         true,
         true,
         {0, edgeY},
         Arrow::Show,
         true},
        {"exactly on the right edge counts as outside",
         {375, -200},
         10,
         false,
         true,
         {edgeX, -200},
         Arrow::Show,
         true},
        {"far past a corner",
         {-900, -900},
         10,
         false,
         true,
         {-edgeX, -667 + CharaNameUi::EDGE_HALF_HEIGHT},
         Arrow::Show,
         true},
        {"behind the camera waits on the bottom edge, on screen",
         {900, 100},
         -3,
         false,
         true,
         {edgeX, -667 + CharaNameUi::EDGE_HALF_HEIGHT},
         Arrow::Show,
         true},
        {"dead computer character is parked", {0, 0}, 10, false, false, {5000, 5000}, Arrow::Leave, false},
        {"dead player stays in play", {0, 0}, 10, true, false, {0, 175}, Arrow::Hide, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto placed = CharaNameUi::Place(c.p, c.depth, HUD, c.isPlayer, c.isAlive, HALF);
        EXPECT_FLOAT_EQ(placed.position.x, c.expected.x);
        EXPECT_FLOAT_EQ(placed.position.y, c.expected.y);
        EXPECT_EQ(placed.arrow, c.arrow);
        EXPECT_EQ(placed.edge, c.edge);
        // Nothing that is shown reaches into the clock's band.
        if (c.arrow != Arrow::Leave) {
            // Parked labels are left out because their y of 5000 lies far above the band by
            // design.
            EXPECT_LE(placed.position.y, top);
        }
    }
}

// The direction runs from the marker to the character, not from the middle of the screen. For
// {900, -200} the marker sits at the right edge at the same height, so the arrow is exactly {1,
// 0}; from the middle it would tilt downwards. Behind the camera the marker waits at the bottom
// and the arrow points straight down, whatever the projected point says.
TEST(CharaNameUiPlace, TheEdgeArrowPointsAtTheCharacter) {
    struct Aim {
        eng::Vec2 p;
        float depth;
        eng::Vec2 direction;
    };
    for (const Aim& a :
         {Aim{{900, -200}, 5, {1, 0}}, Aim{{0, -2000}, 5, {0, -1}}, Aim{{0, 0}, -1, {0, -1}}}) {
        const auto placed = CharaNameUi::Place(a.p, a.depth, HUD, false, true, HALF);
        EXPECT_TRUE(placed.aimArrow);
        EXPECT_NEAR(placed.direction.x, a.direction.x, 1e-5f);
        EXPECT_NEAR(placed.direction.y, a.direction.y, 1e-5f);
    }
}

// The limit is four characters, not four bytes: each kana takes three bytes in UTF-8, so a cut by
// bytes would split the second one. Names of four characters or fewer, the empty one included,
// come back unchanged.
TEST(CharaNameUiPlace, AShortNameKeepsWholeCharacters) {
    EXPECT_EQ(CharaNameUi::ShortName("Rosie"), "Rosi");
    EXPECT_EQ(CharaNameUi::ShortName("Zoe"), "Zoe");
    EXPECT_EQ(CharaNameUi::ShortName("ハヤテマル"), "ハヤテマ");
    EXPECT_EQ(CharaNameUi::ShortName("陽菜"), "陽菜");
    EXPECT_EQ(CharaNameUi::ShortName(""), "");
}

namespace {
// The comparison is strict, so boxes that merely touch do not overlap: two of half width 80 may
// have their centres exactly 160 apart.
bool Overlap(const NameLabelBoard::Box& a, const NameLabelBoard::Box& b) {
    return std::abs(a.center.x - b.center.x) < a.half.x + b.half.x &&
           std::abs(a.center.y - b.center.y) < a.half.y + b.half.y;
}
}  // namespace

TEST(NameLabelBoardSpread, PilesAndCornerCrowdsComeApartInsideTheBounds) {
    using Box = NameLabelBoard::Box;
    // The area open to labels: the whole HUD except the clock's band, hence 517 and not 667 at the
    // top.
    const eng::Vec2 low{-375, -667}, high{375, 517};
    struct Crowd {
        const char* what;
        std::vector<Box> boxes;
    };
    // The corner markers at {-295, 483} with half size {80, 34} already touch the left side and
    // the band (-295 - 80 = -375, 483 + 34 = 517), so they can only give way to the right or
    // downwards.
    std::vector<Crowd> crowds{
        {"five labels on one spot around the pinned player",
         {{{0, 100}, {100, 34}, true},
          {{0, 100}, {80, 22}, false},
          {{0, 100}, {80, 22}, false},
          {{5, 102}, {60, 22}, false},
          {{-5, 98}, {90, 22}, false}}},
        {"edge markers stacked in the top-left corner under the band",
         {{{-295, 483}, {80, 34}, false},
          {{-295, 483}, {80, 34}, false},
          {{-295, 483}, {80, 34}, false},
          {{-290, 470}, {80, 34}, false}}},
        {"a row along the bottom edge", {}},
    };
    // Six boxes 160 wide need 960 side by side and the area is 750 wide, so some must move up out
    // of the row. The first also starts 5 past the left bound (-300 - 80 = -380) and has to be
    // brought back in.
    for (int i = 0; i < 6; ++i) crowds.back().boxes.push_back({{-300.0f + 20.0f * i, -633}, {80, 34}, false});
    for (Crowd& crowd : crowds) {
        SCOPED_TRACE(crowd.what);
        // Spread moves the boxes in place, so the starting centres are kept for the pinned check.
        const std::vector<Box> before = crowd.boxes;
        NameLabelBoard::Spread(crowd.boxes, low, high);
        for (size_t i = 0; i < crowd.boxes.size(); ++i) {
            const Box& b = crowd.boxes[i];
            if (b.pinned) {
                EXPECT_EQ(b.center, before[i].center);
                continue;
            }
            // The small tolerance allows for float rounding when a box is pushed flush against a
            // bound.
            EXPECT_GE(b.center.x - b.half.x, low.x - 1e-3f) << i;
            EXPECT_LE(b.center.x + b.half.x, high.x + 1e-3f) << i;
            EXPECT_GE(b.center.y - b.half.y, low.y - 1e-3f) << i;
            EXPECT_LE(b.center.y + b.half.y, high.y + 1e-3f) << i;
            for (size_t j = i + 1; j < crowd.boxes.size(); ++j)
                EXPECT_FALSE(Overlap(b, crowd.boxes[j])) << i << "/" << j;
        }
    }
}

TEST(NameLabelBoardSpread, LabelsAlreadyApartStayWhereTheyAre) {
    // The centres are 400 apart and need only 160, so the exact comparison below holds only if
    // Spread leaves such boxes untouched.
    std::vector<NameLabelBoard::Box> boxes{{{-200, 0}, {80, 22}, false}, {{200, 0}, {80, 22}, false}};
    NameLabelBoard::Spread(boxes, {-375, -667}, {375, 517});
    EXPECT_EQ(boxes[0].center, eng::Vec2(-200, 0));
    EXPECT_EQ(boxes[1].center, eng::Vec2(200, 0));
}

TEST(KnockOutMarksPlace, OnTheSpotWhenSeenElseAtTheEdgeTowardsIt) {
    // The limits are for the mark's centre, inset by half its size; top also leaves out the
    // clock's band, so the whole mark stays below it.
    const float x = 375 - KnockOutMarks::HALF_WIDTH, bottom = -667 + KnockOutMarks::HALF_HEIGHT;
    const float top = 667 - CharaNameUi::TOP_BAND - KnockOutMarks::HALF_HEIGHT;
    struct Spot {
        eng::Vec2 p;
        float depth;
        eng::Vec2 expected;
    };
    // A point outside is clamped on each axis by itself: {-2000, 3000} ends in the top-left
    // corner, while {2000, 0} keeps its height. Behind the camera the mark goes to the bottom edge
    // and keeps its x of 100, although the projected y is 300.
    for (const Spot& s : {Spot{{10, 20}, 5, {10, 20}}, Spot{{2000, 0}, 5, {x, 0}},
                          Spot{{-2000, 3000}, 5, {-x, top}}, Spot{{100, 300}, -2, {100, bottom}}}) {
        const eng::Vec2 at = KnockOutMarks::Place(s.p, s.depth, HUD);
        EXPECT_FLOAT_EQ(at.x, s.expected.x);
        EXPECT_FLOAT_EQ(at.y, s.expected.y);
    }
}

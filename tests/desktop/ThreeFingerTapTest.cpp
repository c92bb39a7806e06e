// The three-finger tap: which finger sequences count, and which fingers the game still gets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/desktop/ThreeFingerTap.h"

using eng::ThreeFingerTap;
using eng::Vec2;

namespace {
// One finger event of a gesture. A step without a point stays at the common default, so its finger
// counts as still.
struct Step {
    char phase;  // 'd'own, 'm'ove, 'u'p
    int finger;
    // Counted from the start of the gesture. Only going down and coming up pass it on; a move is
    // judged by its point alone.
    double seconds;
    Vec2 point{100, 100};
};

// One finger sequence with the number of taps it must give and the owner of each step.
struct Gesture {
    const char* name;
    std::vector<Step> steps;
    int taps;
    std::string taken;  // one letter per step: t = the gesture's, g = the game's
};
}  // namespace

// In the first gesture fingers 1 and 2 are the game's and finger 3 is taken. They lift in the
// order 1, 3, 2, which gives g, t, g. A stray of 50 spoils the tap, while a wobble of about 22
// does not.
TEST(ThreeFingerTap, CountsQuickStillTapsOfThreeFingersAndLeavesEarlierFingersToTheGame) {
    const Gesture gestures[] = {
        {"three fingers down and up",
         {{'d', 1, 0.00}, {'d', 2, 0.02}, {'d', 3, 0.04}, {'u', 1, 0.20}, {'u', 3, 0.21}, {'u', 2, 0.22}},
         1,
         "ggtgtg"},
        {"four fingers",
         {{'d', 1, 0.00},
          {'d', 2, 0.01},
          {'d', 3, 0.02},
          {'d', 4, 0.03},
          {'u', 4, 0.1},
          {'u', 3, 0.1},
          {'u', 2, 0.1},
          {'u', 1, 0.1}},
         1,
         "ggttttgg"},
        {"two fingers only", {{'d', 1, 0.00}, {'d', 2, 0.02}, {'u', 1, 0.10}, {'u', 2, 0.12}}, 0, "gggg"},
        {"held too long",
         {{'d', 1, 0.0}, {'d', 2, 0.0}, {'d', 3, 0.0}, {'u', 1, 0.7}, {'u', 2, 0.7}, {'u', 3, 0.7}},
         0,
         "ggtggt"},
        {"a finger strays",
         {{'d', 1, 0.0},
          {'d', 2, 0.0},
          {'d', 3, 0.0},
          {'m', 3, 0.1, {100, 150}},
          {'u', 1, 0.2},
          {'u', 2, 0.2},
          {'u', 3, 0.2}},
         0,
         "ggttggt"},
        {"a small wobble is still a tap",
         {{'d', 1, 0.0},
          {'d', 2, 0.0},
          {'d', 3, 0.0},
          {'m', 1, 0.1, {110, 120}},
          {'u', 1, 0.2},
          {'u', 2, 0.2},
          {'u', 3, 0.2}},
         1,
         "ggtgggt"},
        {"a swipe, lifted, then two more fingers",
         {{'d', 1, 0.0}, {'u', 1, 0.1}, {'d', 2, 0.2}, {'d', 3, 0.2}, {'u', 2, 0.3}, {'u', 3, 0.3}},
         0,
         "gggggg"},
        {"two taps in a row",
         {{'d', 1, 0.0},
          {'d', 2, 0.0},
          {'d', 3, 0.0},
          {'u', 1, 0.1},
          {'u', 2, 0.1},
          {'u', 3, 0.1},
          {'d', 1, 1.0},
          {'d', 2, 1.0},
          {'d', 3, 1.0},
          {'u', 1, 1.1},
          {'u', 2, 1.1},
          {'u', 3, 1.1}},
         2,
         "ggtggtggtggt"},
    };
    for (const Gesture& g : gestures) {
        // Made anew for each gesture, so no finger or tap is carried into the next.
        ThreeFingerTap tap;
        int taps = 0;
        std::string taken;
        for (const Step& s : g.steps) {
            bool mine = false;
            if (s.phase == 'd') mine = tap.Down(s.finger, s.point, s.seconds);
            if (s.phase == 'm') mine = tap.Move(s.finger, s.point);
            if (s.phase == 'u') mine = tap.Up(s.finger, s.seconds);
            taken += mine ? 't' : 'g';
            // Asked after every step and counted as 0 or 1. A tap must be handed over only once:
            // in the last gesture more steps follow the first tap, and reporting it again would
            // push the count past 2.
            taps += tap.TakeTap();
        }
        // The gesture's name tells which row failed, as all share these two checks.
        EXPECT_EQ(taps, g.taps) << g.name;
        EXPECT_EQ(taken, g.taken) << g.name;
    }
}

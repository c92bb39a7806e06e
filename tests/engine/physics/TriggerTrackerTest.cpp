// The trigger tracker: each step's overlaps, in any order and with repeats, turned into exits then
// enters, each in pair order, and nothing for a step that repeats the last.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/physics/TriggerTracker.h"

namespace eng {
namespace {

std::string Describe(const std::vector<TriggerTracker::Change>& changes) {
    std::string s;
    for (const TriggerTracker::Change& c : changes)
        s += (c.entered ? "+" : "-") + std::to_string(c.pair.trigger) + ":" + std::to_string(c.pair.other) +
             " ";
    return s;
}

TEST(TriggerTracker, TellsWhatCameAndWentInPairOrder) {
    struct Step {
        std::vector<TriggerTracker::Pair> overlaps;
        const char* changes;
    };
    const std::vector<Step> steps = {
        {{{5, 9}, {2, 7}, {5, 3}, {2, 7}}, "+2:7 +5:3 +5:9 "},
        {{{5, 3}, {2, 7}, {5, 9}}, ""},  // the same set in another order
        {{{5, 9}, {1, 4}, {5, 3}, {6, 1}}, "-2:7 +1:4 +6:1 "},
        {{{6, 1}, {5, 3}, {1, 4}, {5, 9}}, ""},
        {{{9, 9}, {0, 8}, {9, 9}}, "-1:4 -5:3 -5:9 -6:1 +0:8 +9:9 "},
        {{}, "-0:8 -9:9 "},
        {{}, ""},
        {{{3, 3}}, "+3:3 "},
    };
    TriggerTracker tracker;
    std::vector<TriggerTracker::Pair> input;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        input = steps[i].overlaps;
        EXPECT_EQ(Describe(tracker.Update(input)), steps[i].changes) << "step " << i;
    }
}

TEST(TriggerTracker, ForgottenColliderEndsSilentlyAndCanEnterAgain) {
    TriggerTracker tracker;
    std::vector<TriggerTracker::Pair> input = {{1, 2}, {1, 3}, {4, 2}};
    tracker.Update(input);
    tracker.Forget(2);
    input = {{1, 3}};
    EXPECT_EQ(Describe(tracker.Update(input)), "") << "its pairs are gone without an exit";
    input = {{1, 3}, {4, 2}};
    EXPECT_EQ(Describe(tracker.Update(input)), "+4:2 ");
}

}  // namespace
}  // namespace eng

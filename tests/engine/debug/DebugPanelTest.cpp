// The debug panel's registry: number snapping, the listing order across containers, replacement by name,
// and the trace of what was used.
#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/base/Trace.h"
#include "engine/core/debug/DebugPanel.h"
#include "support/Harness.h"

using namespace eng;

namespace {
// Leaves kind and the callbacks at their defaults, so a test that needs a number or toggle option
// sets those itself.
DebugOption Option(const std::string& member, const std::string& category, int priority) {
    DebugOption o;
    o.member = member;
    o.category = category;
    o.displayName = member;
    o.sortPriority = priority;
    return o;
}

// Flattens the panel into one list: each category name in brackets, then its members in the order
// the panel gives them. One comparison then checks both category order and option order.
std::vector<std::string> Listing() {
    std::vector<std::string> out;
    for (const auto& c : DebugPanel::ByCategory()) {
        out.push_back("[" + c.name + "]");
        for (const DebugOption* o : c.options) out.push_back(o->member);
    }
    return out;
}

class DebugPanelTest : public testing_support::EngineTest {};
}  // namespace

TEST(DebugOptionSnap, KeepsNumbersInTheRangeAndOnTheStep) {
    struct Case {
        float minimum, maximum, increment, input, expected;
    };
    // On a step of 5, 7.4 lies 0.48 of a step above 5 and goes down to 5, while 7.6 lies 0.52
    // above and goes up to 10. On a step of 0.1, 0.55 is halfway and is expected to go up. Input
    // outside the range ends at the nearer bound, and NaN at the minimum.
    const Case cases[] = {
        {5, 50, 5, 7.4f, 5},   {5, 50, 5, 7.6f, 10},       {5, 50, 5, 1, 5},           {5, 50, 5, 51, 50},
        {5, 50, 5, 35, 35},    {0, 10, 0.1f, 0.55f, 0.6f}, {0, 10, 0.1f, 2.96f, 3.0f}, {0, 10, 0.1f, -1, 0},
        {0, 10, 0.1f, 12, 10}, {0, 10, 0.1f, NAN, 0},
    };
    for (const Case& c : cases) {
        DebugOption o;
        o.kind = DebugOption::Kind::Number;
        o.minimum = c.minimum;
        o.maximum = c.maximum;
        o.increment = c.increment;
        EXPECT_FLOAT_EQ(o.Snap(c.input), c.expected) << c.input << " in " << c.minimum << ".." << c.maximum;
    }
}

TEST_F(DebugPanelTest, ListsCategoriesInFirstSeenOrderAndOptionsBySortPriority) {
    auto first = std::make_shared<DebugOptionsContainer>("First");
    first->Add(Option("late", "General", 2));
    first->Add(Option("threshold", "Debug", 0));
    first->Add(Option("early", "General", 1));
    first->Add(Option("tieA", "General", 1));  // equal priorities keep the order they were added in
    auto second = std::make_shared<DebugOptionsContainer>("Second");
    second->Add(Option("coins", "Data", 5));
    second->Add(Option("readouts", "Debug", -1));
    DebugPanel::AddOptionsContainer(first);
    DebugPanel::AddOptionsContainer(second);

    // The sort spans containers: readouts at -1 comes before threshold at 0, though its container
    // was added later.
    EXPECT_EQ(Listing(), (std::vector<std::string>{"[General]", "early", "tieA", "late", "[Debug]",
                                                   "readouts", "threshold", "[Data]", "coins"}));

    // Registering under a name already there replaces that container in its place.
    auto again = std::make_shared<DebugOptionsContainer>("First");
    again->Add(Option("only", "Data", 0));
    DebugPanel::AddOptionsContainer(again);
    EXPECT_EQ(DebugPanel::Containers().size(), 2u);
    EXPECT_EQ(DebugPanel::Find("late"), nullptr);
    ASSERT_NE(DebugPanel::Find("only"), nullptr);
    // General is gone because no remaining option names it, and "only" at 0 sorts ahead of coins
    // at 5 from the other container.
    EXPECT_EQ(Listing(), (std::vector<std::string>{"[Data]", "only", "coins", "[Debug]", "readouts"}));
}

TEST_F(DebugPanelTest, UsingAnOptionSnapsItsNumberAndLeavesATraceLine) {
    std::vector<nlohmann::json> trace;
    // The sink holds trace by reference, so it has to be removed before this test returns. Parsing
    // here also requires every line to be valid JSON by itself.
    Trace::SetSink([&](const std::string& line) { trace.push_back(nlohmann::json::parse(line)); });
    // Starts at a value outside the option's range, so the later check passes only if the setter
    // ran.
    float stored = -1;
    int presses = 0;
    bool switched = false;
    DebugOption speed = Option("Speed", "General", 0);
    speed.kind = DebugOption::Kind::Number;
    speed.maximum = 10;
    speed.increment = 0.1f;
    speed.setNumber = [&](float v) { stored = v; };
    DebugOption press = Option("Press", "General", 1);
    press.invoke = [&] { ++presses; };
    DebugOption flag = Option("Flag", "General", 2);
    flag.kind = DebugOption::Kind::Toggle;
    flag.setToggle = [&](bool on) { switched = on; };

    // The snapped number is both returned and handed to the setter; 0.55 itself reaches neither.
    EXPECT_FLOAT_EQ(DebugPanel::SetNumber(speed, 0.55f), 0.6f);
    DebugPanel::Press(press);
    DebugPanel::SetToggle(flag, true);
    Trace::SetSink(nullptr);

    EXPECT_FLOAT_EQ(stored, 0.6f);
    EXPECT_EQ(presses, 1);
    EXPECT_TRUE(switched);
    // Stops the test here on a wrong count, since the lines below index into the vector.
    ASSERT_EQ(trace.size(), 3u);
    EXPECT_EQ(trace[0]["event"], "debug");
    EXPECT_EQ(trace[0]["option"], "Speed");
    // Compares the printed text, because a float 0.6 widened to double would print as
    // 0.6000000238418579.
    EXPECT_EQ(trace[0]["value"].dump(), "0.6");
    EXPECT_EQ(trace[1]["option"], "Press");
    EXPECT_FALSE(trace[1].contains("value"));
    EXPECT_EQ(trace[2]["value"], true);
}

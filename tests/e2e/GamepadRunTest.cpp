// A match played with the virtual gamepad only: A starts it on the title, the stick runs the player
// about and letting go fires; after the result A takes the next button, B closes the interstitial ad
// shown then, and A starts the second match.
#include <gtest/gtest.h>

#include <string>

#include "support/RunGame.h"
#include "support/TempDir.h"

namespace {
using testing_support::GameRun;
using testing_support::RunGame;
using testing_support::TempDir;

int IndexOf(const GameRun& run, const std::string& event, const std::string& key = {},
            const nlohmann::ordered_json& value = {}, int from = 0) {
    for (std::size_t i = static_cast<std::size_t>(from); i < run.events.size(); ++i) {
        const auto& e = run.events[i];
        if (e["event"] == event && (key.empty() || e.value(key, nlohmann::ordered_json()) == value))
            return static_cast<int>(i);
    }
    return -1;
}

TEST(GamepadRun, StickAndButtonsPlayFromTitleToResultAndOn) {
    TempDir dir("skirmora-e2e-gamepad");
    // Four runs of a second, right and back left so the player stays on the largest field, each let go
    // at the centre; A on the result (the clock ends the match by 54.4 s at the latest), B on the ad and
    // A on the next title.
    std::string script = R"({"at":5.0,"button":"A"})"
                         "\n";
    for (int i = 0; i < 4; ++i) {
        const double at = 7.0 + 1.5 * i;
        const char* lean = i % 2 == 0 ? "[0.8,0]" : "[-0.8,0]";
        script += R"({"at":)" + std::to_string(at) + R"(,"stick":)" + lean + "}\n";
        script += R"({"at":)" + std::to_string(at + 1.0) + R"(,"stick":[0,0]})" + "\n";
    }
    script += R"({"at":55.0,"button":"A"})"
              "\n";
    // The interstitial can be closed a few seconds after it opens; B before then presses nothing.
    for (int i = 0; i < 8; ++i) script += R"({"at":)" + std::to_string(56.0 + i) + R"(,"button":"B"})" + "\n";
    script += R"({"at":64.5,"button":"A"})"
              "\n";
    const GameRun run = RunGame({"--headless", "--seconds", "67", "--seed", "3", "--field", "Field/Grand",
                                 "--script", dir.Write("pad.jsonl", script), "--data-dir", dir.File("data")});
    ASSERT_EQ(run.exitCode, 0) << run.err;

    const int start = IndexOf(run, "pad_button", "pressed", "StartButton");
    const int matchStart = IndexOf(run, "match_start");
    const int matchEnd = IndexOf(run, "match_end");
    const int result = IndexOf(run, "result");
    ASSERT_GE(start, 0) << run.traceText;
    ASSERT_GT(matchStart, start);
    ASSERT_GT(result, matchEnd);
    // The player fired bullets of its own, each in the frame the stick came back to the centre.
    int shots = 0;
    for (int i = matchStart; i < matchEnd; ++i) {
        const auto& e = run.events[i];
        if (e["event"] != "shot" || e["shooter"] != 1) continue;
        ++shots;
        const double t = e["t"].get<double>();
        EXPECT_TRUE(t == 8.0 || t == 9.5 || t == 11.0 || t == 12.5) << e.dump();
    }
    EXPECT_GE(shots, 2) << run.traceText;
    // A on the result screen presses next; B closes the ad that comes with it; A starts again.
    const int next = IndexOf(run, "pad_button", "pressed", "NextButton", result);
    ASSERT_GE(next, 0) << run.traceText;
    const int closed = IndexOf(run, "pad_button", "pressed", "CloseButton", next);
    ASSERT_GE(closed, 0) << run.traceText;
    EXPECT_EQ(IndexOf(run, "ad", "action", "closed", next), closed + 1);
    const int again = IndexOf(run, "pad_button", "pressed", "StartButton", closed);
    ASSERT_GE(again, 0) << run.traceText;
    EXPECT_GE(IndexOf(run, "match_start", {}, {}, again), 0);
}

}  // namespace

// A whole scripted run: boot, title, a typed name, start, cue, result, next, a second title; then the
// profile.
#include <gtest/gtest.h>

#include <string>

#include "support/RunGame.h"
#include "support/TempDir.h"

namespace {
using testing_support::GameRun;
using testing_support::RunGame;
using testing_support::TempDir;

// The position of the first (or, with `last`, the last) event named `event` with `key` equal to
// `value` when a key is given; -1 when there is none.
int Find(const GameRun& run, const std::string& event, const std::string& key = {},
         const nlohmann::ordered_json& value = {}, bool last = false) {
    int found = -1;
    for (std::size_t i = 0; i < run.events.size(); ++i) {
        const auto& e = run.events[i];
        if (e["event"] != event || (!key.empty() && e.value(key, nlohmann::ordered_json()) != value))
            continue;
        found = static_cast<int>(i);
        if (!last) break;
    }
    return found;
}

TEST(MatchFlow, TypedNameStartResultNextAndTheProfileKeepsTheMatch) {
    TempDir dir("skirmora-e2e-match");
    const std::string script =
        dir.Write("s.jsonl", R"({"at":5.0,"type":"MainGameUi/Title/NameInputField","text":"Aki"})"
                             "\n"
                             R"({"at":5.5,"click":"MainGameUi/Title/StartButton"})"
                             "\n"
                             R"({"at":62.0,"click":"MainGameUi/Result/Main/NextButton"})"
                             "\n");
    const std::string data = dir.File("data");
    // The player stands still: the match ends by the clock at the latest (45 s after the cue), and the
    // result screen offers next 3 s later.
    const GameRun run =
        RunGame({"--headless", "--seconds", "66", "--seed", "3", "--script", script, "--data-dir", data});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const int start = Find(run, "match_start");
    const int end = Find(run, "match_end");
    const int result = Find(run, "result");
    const int next = Find(run, "ui", "action", "next_shown");
    const int secondTitle = Find(run, "ui", "group", "Title", true);
    ASSERT_GE(start, 0) << run.traceText;
    ASSERT_GE(result, 0) << run.traceText;
    EXPECT_EQ(run.events[start]["roster"].back(),
              (nlohmann::ordered_json{{"id", 1}, {"name", "Aki"}, {"player", true}}));
    EXPECT_LT(start, end);
    EXPECT_LT(end, result);
    EXPECT_LT(result, next);
    EXPECT_LT(next, secondTitle);

    // The profile keeps the name, the play and the coins the rank paid.
    const GameRun profile = RunGame({"--headless", "--frames", "1", "--print-profile", "--data-dir", data});
    ASSERT_EQ(profile.exitCode, 0) << profile.err;
    EXPECT_NE(profile.out.find(R"("playerName": "Aki")"), std::string::npos) << profile.out;
    EXPECT_NE(profile.out.find(R"("playCount": 1)"), std::string::npos);
    EXPECT_NE(profile.out.find("\"coin\": " + run.events[result]["coins"].dump() + ","), std::string::npos)
        << run.events[result].dump();
}

}  // namespace

// The script's debug action end to end: options called by member name, their saves in the profile, and
// bad debug lines stopping the run with exit code 2.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/RunGame.h"
#include "support/TempDir.h"

using testing_support::RunGame;
using testing_support::TempDir;

TEST(DebugScript, CoinAndPlayCountOptionsReachTheSavedProfile) {
    TempDir dir("skirmora-e2e-debug");
    // The first line is due before the options are registered (at the end of the first frame): it runs in
    // the second.
    const std::string script = dir.Write("data.jsonl", R"({"at":0,"debug":"SetCoinMax"}
{"at":0.6,"debug":"SetPlayCountMax"}
{"at":0.7,"debug":"TimeScale","value":0.5}
{"at":0.8,"debug":"ShowDebugReadouts","value":true}
)");
    // The run lasts 1.5 s, past the last script line at 0.8 s, so that all four lines fall due.
    const auto run = RunGame({"--headless", "--seconds", "1.5", "--seed", "2", "--data-dir", dir.File("data"),
                              "--script", script});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto used = run.Named("debug");
    ASSERT_EQ(used.size(), 4u);
    // Frames are a thirtieth of a second: frame 2 is at 2/30 = 0.067 s, rounded to three places.
    // Comparing the dump also fixes the order of the fields, which ordered_json keeps.
    EXPECT_EQ(used[0].dump(), R"({"t":0.067,"frame":2,"event":"debug","option":"SetCoinMax"})");
    // 0.7 s is frame 21 (21/30), so the option runs in the very frame it is due, and its value is
    // traced with it.
    EXPECT_EQ(used[2].dump(), R"({"t":0.7,"frame":21,"event":"debug","option":"TimeScale","value":0.5})");
    // Four options run but two saves are expected, one for each option that changes the profile.
    EXPECT_EQ(run.Named("saved").size(), 2u);

    // A second run over the same data directory prints the profile, so the values must have come
    // through the saved data and not from the first run's memory.
    const auto profile = RunGame({"--print-profile", "--data-dir", dir.File("data")});
    ASSERT_EQ(profile.exitCode, 0) << profile.err;
    EXPECT_NE(profile.out.find(R"("coin": 99999)"), std::string::npos) << profile.out;
    EXPECT_NE(profile.out.find(R"("playCount": 99999)"), std::string::npos) << profile.out;
}

TEST(DebugScript, ResetGameStartsTheSceneChangeAtItsTime) {
    TempDir dir("skirmora-e2e-debug");
    const std::string script = dir.Write("reset.jsonl", R"({"at":0.4,"debug":"ResetGame"})"
                                                        "\n");
    const auto run = RunGame(
        {"--headless", "--seconds", "1", "--seed", "2", "--data-dir", dir.File("data"), "--script", script});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The two trace lines are searched as one text joined by a newline, so the scene change must
    // follow the option directly, in the same frame 12 (0.4 s), with no event in between.
    EXPECT_NE(run.traceText.find(
                  R"({"t":0.4,"frame":12,"event":"debug","option":"ResetGame"})"
                  "\n"
                  R"({"t":0.4,"frame":12,"event":"scene_change","phase":"start","scene":"MainGame"})"),
              std::string::npos)
        << run.traceText;
}

TEST(DebugScript, BadDebugLinesStopWithExitCodeTwoNamingTheProblem) {
    struct Case {
        const char* line;
        const char* message;
    };
    // Some lines are wrong whatever the option, such as a "debug" that is a number or a "value"
    // that is a string. Others are wrong only for the option named: 1 is a valid value for a
    // numeric option, but is not taken as true by ShowDebugReadouts.
    const Case cases[] = {
        {R"({"at":0.2,"debug":"SetCoinMaximum"})", R"(line 1: no debug option "SetCoinMaximum")"},
        {R"({"at":0.2,"debug":"SetCoinMax","value":3})", R"("SetCoinMax" is an action and takes no value)"},
        {R"({"at":0.2,"debug":"TimeScale"})", R"("TimeScale" needs a numeric "value")"},
        {R"({"at":0.2,"debug":"ShowDebugReadouts","value":1})", R"(needs a "value" of true or false)"},
        {R"({"at":0.2,"debug":7})", R"("debug" must name a debug option)"},
        {R"({"at":0.2,"debug":"TimeScale","value":"fast"})",
         R"(a debug "value" must be a number or true/false)"},
    };
    TempDir dir("skirmora-e2e-debug");
    for (const Case& c : cases) {
        const std::string script = dir.Write("bad.jsonl", std::string(c.line) + "\n");
        const auto run =
            RunGame({"--headless", "--seconds", "1", "--data-dir", dir.File("data"), "--script", script});
        EXPECT_EQ(run.exitCode, 2) << c.line;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.line << "\n" << run.err;
    }
}

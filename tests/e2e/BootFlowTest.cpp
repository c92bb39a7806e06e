// The executable end to end: boot, fade, main game; identical traces for the same seed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/RunGame.h"
#include "support/TempDir.h"

namespace {
using testing_support::GameRun;
using testing_support::RunGame;
using testing_support::TempDir;

// The position of the first event carrying every field of `fields`, or -1.
int IndexOf(const GameRun& run, const nlohmann::ordered_json& fields) {
    // An event matches when each asked-for field is there with an equal value; further fields are
    // ignored. A field the event lacks reads as null and so differs from any string asked for.
    for (std::size_t i = 0; i < run.events.size(); ++i) {
        bool all = true;
        for (const auto& [key, value] : fields.items())
            all = all && run.events[i].value(key, nlohmann::ordered_json()) == value;
        if (all) return static_cast<int>(i);
    }
    return -1;
}

TEST(BootFlow, ScriptedTapSkipsTheBootAndTheSameSeedGivesTheSameTrace) {
    TempDir dir("skirmora-e2e-boot");
    const std::string script = dir.Write("tap.jsonl", R"({"at":0.5,"click":"BootScene/SkipButton"})"
                                                      "\n");
    // Both runs below share these arguments, the data directory included, so the second also has
    // to give the same trace over whatever the first left there.
    const std::vector<std::string> args{"--headless", "--seconds",      "3",        "--seed", "7",
                                        "--data-dir", dir.File("data"), "--script", script};
    const GameRun first = RunGame(args);
    EXPECT_EQ(first.exitCode, 0) << first.err;
    const int start = IndexOf(first, {{"event", "scene_change"}, {"phase", "start"}, {"scene", "MainGame"}});
    const int fade = IndexOf(first, {{"event", "fade"}, {"state", "FadeOut"}});
    const int loaded = IndexOf(first, {{"event", "scene_loaded"}, {"scene", "MainGame"}});
    const int in = IndexOf(first, {{"event", "fade"}, {"state", "FadeIn"}});
    // This one check covers the others too: the chain below demands start < fade < loaded < in, so
    // with start at 0 or more, an event not found (-1) breaks the chain. It also keeps the index
    // on the next line valid.
    ASSERT_GE(start, 0) << first.traceText;
    EXPECT_EQ(first.events[start]["t"], 0.5) << "the tap leads on at once";
    EXPECT_LT(start, fade);
    EXPECT_LT(fade, loaded);
    EXPECT_LT(loaded, in);
    EXPECT_EQ(RunGame(args).traceText, first.traceText);
}

TEST(BootFlow, BadScriptLineUnknownPathAndUnknownFieldStopWithExitCodeTwo) {
    TempDir dir("skirmora-e2e-bad");
    const std::string bad = dir.Write("bad.jsonl", "{\"at\":1,\"click\":\"A\"}\nnot json\n");
    // This script is well formed and fails only by its path. Its click falls due at 0.2 s, inside
    // the one second the run lasts.
    const std::string path = dir.Write("path.jsonl", "{\"at\":0.2,\"click\":\"BootScene/Nope\"}\n");
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string named = "";  // what the message must name
    };
    // The rows share one data directory. The two --field rows differ only in the field's name, so
    // the passing Field/Ring row shows that it is the name Field/Nope that stops the other.
    for (const Case& c : std::vector<Case>{
             {{"--headless", "--seconds", "1", "--data-dir", dir.path(), "--script", bad}, 2},
             {{"--headless", "--seconds", "1", "--data-dir", dir.path(), "--script", path}, 2},
             {{"--frobnicate"}, 2},
             {{"--help"}, 0},
             // A field the field table does not know is a bad argument, not a reason to play another one.
             {{"--headless", "--frames", "5", "--data-dir", dir.path(), "--field", "Field/Nope"},
              2,
              "\"Field/Nope\""},
             {{"--headless", "--frames", "5", "--data-dir", dir.path(), "--field", "Field/Ring"}, 0},
         }) {
        const GameRun run = RunGame(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.args.back() << ": " << run.err;
        EXPECT_NE(run.err.find(c.named), std::string::npos) << run.err;
    }
}

TEST(BootFlow, DumpTreeListsPathsAndLabelTexts) {
    TempDir dir("skirmora-e2e-tree");
    const GameRun run = RunGame({"--headless", "--frames", "5", "--dump-tree", "--data-dir", dir.path()});
    // The listed path is the one the tap script above clicks, so a dump shows which paths a script
    // can use.
    EXPECT_NE(run.out.find("BootScene/SkipButton [active]"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\"SKIRMORA\""), std::string::npos);
}

}  // namespace

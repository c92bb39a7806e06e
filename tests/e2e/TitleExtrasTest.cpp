// The title's promotion banner, language and tap effects from the command line: two scripted taps on the
// banner within 30 frames open its entry's page once; --lang switches the title's texts; a second burst of
// taps with --tap-effects makes no new sparkles.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/RunGame.h"
#include "support/TempDir.h"

namespace {
using testing_support::GameRun;
using testing_support::RunGame;
using testing_support::TempDir;

const char* BANNER_TAP = "MainGameUi/Title/ViralBanner/TapArea";

// Counts lines, not hits: a line with the needle in it twice adds one, as the comparison is added
// as 0 or 1.
int CountLines(const std::string& text, const std::string& needle) {
    std::istringstream in(text);
    int n = 0;
    for (std::string line; std::getline(in, line);) n += line.find(needle) != std::string::npos;
    return n;
}

TEST(TitleExtras, TwoBannerTapsWithinThirtyFramesOpenTheEntrysPageOnce) {
    TempDir dir("skirmora-e2e-banner");
    const std::string script = dir.Write(
        "taps.jsonl", std::string("{\"at\":3.0,\"click\":\"") + BANNER_TAP + "\"}\n{\"at\":3.5,\"click\":\"" +
                          BANNER_TAP + "\"}\n{\"at\":4.5,\"click\":\"" + BANNER_TAP + "\"}\n");
    const GameRun run = RunGame(
        {"--headless", "--seconds", "5", "--seed", "11", "--data-dir", dir.File("data"), "--script", script});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The banner's event names the movie it shows, so the page can be checked against that entry
    // without fixing in the test which one seed 11 picks.
    const auto shown = run.Named("viral_banner");
    ASSERT_EQ(shown.size(), 1u) << run.traceText;
    const auto opened = run.Named("url_opened");
    // 3.0 and 3.5 s are 15 frames apart: one page; 4.5 s is past the 30 frames: another.
    ASSERT_EQ(opened.size(), 2u) << run.traceText;
    EXPECT_EQ(opened[0]["t"], 3.0);
    EXPECT_EQ(opened[1]["t"], 4.5);
    const std::string movie = shown[0]["movie"];
    std::string lower;
    // The address carries the movie's name in lower case. The cast to unsigned char is needed
    // because tolower is undefined for negative values other than EOF, which a plain char can
    // hold.
    for (char c : movie) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_NE(opened[0]["url"].get<std::string>().find("play.google.com"), std::string::npos);
    EXPECT_NE(opened[0]["url"].get<std::string>().find(lower), std::string::npos);
}

TEST(TitleExtras, TheLanguageOptionSwitchesTheTitlesTexts) {
    struct Case {
        const char* lang;
        std::vector<std::string> expected;
    };
    for (const Case& c : {Case{"ja", {"\"スタート\"", "\"なまえ\"", "\"おすすめアプリ\""}},
                          Case{"en", {"\"START\"", "\"NAME\"", "\"More games\""}}}) {
        SCOPED_TRACE(c.lang);
        // Each language starts from a fresh folder, so nothing saved by the run before can decide
        // the texts. The quotes in the expected strings make them match a whole quoted text and
        // not part of a longer one.
        TempDir dir("skirmora-e2e-lang");
        const GameRun run = RunGame(
            {"--headless", "--seconds", "4", "--lang", c.lang, "--dump-tree", "--data-dir", dir.path()});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        for (const std::string& text : c.expected) EXPECT_NE(run.out.find(text), std::string::npos) << text;
    }
}

TEST(TitleExtras, ASecondBurstOfTapsFindsEnoughSparklesInThePool) {
    TempDir dir("skirmora-e2e-tap");
    // Twelve touches from 3.0 to 4.1 s, each lifted 0.05 s after it lands. The x values go from
    // 100 to 540 in steps of 40, so the touches land at different places.
    std::string burst;
    for (int i = 0; i < 12; ++i) {
        // A touch every three frames, lifted in between.
        const double t = 3.0 + i * 0.1;
        burst +=
            "{\"at\":" + std::to_string(t) + ",\"touch\":\"down\",\"x\":" + std::to_string(100 + 40 * i) +
            ",\"y\":900}\n{\"at\":" + std::to_string(t + 0.05) + ",\"touch\":\"up\",\"x\":100,\"y\":900}\n";
    }
    // The second script repeats the first burst and adds an equal one from 5.0 to 6.1 s. The 0.85
    // s between the last lift and the next touch is the time the first sparkles have to become
    // free again.
    std::string twice = burst;
    for (int i = 0; i < 12; ++i) {
        const double t = 5.0 + i * 0.1;
        twice +=
            "{\"at\":" + std::to_string(t) + ",\"touch\":\"down\",\"x\":" + std::to_string(100 + 40 * i) +
            ",\"y\":900}\n{\"at\":" + std::to_string(t + 0.05) + ",\"touch\":\"up\",\"x\":100,\"y\":900}\n";
    }
    // The name picks both the data folder and the script file, so the runs share nothing. The
    // bracket in the needle keeps out nodes whose names go on after TapEffect.
    auto sparkles = [&](const std::string& name, const std::string& script) {
        const GameRun run =
            RunGame({"--headless", "--seconds", "7", "--tap-effects", "--dump-tree", "--data-dir",
                     dir.File(name), "--script", dir.Write(name + ".jsonl", script)});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return CountLines(run.out, "TapEffect [");
    };
    const int afterOne = sparkles("one", burst), afterTwo = sparkles("two", twice);
    EXPECT_GT(afterOne, 6) << "the burst needed more than the five made at start (and the template)";
    // Equal counts mean the second burst was served by sparkles the first had already made. A pool
    // that did not take them back would have grown further.
    EXPECT_EQ(afterTwo, afterOne);
    // Switched off (the default), touches make nothing beyond the manager's own copies.
    const GameRun off = RunGame({"--headless", "--seconds", "7", "--dump-tree", "--data-dir", dir.File("off"),
                                 "--script", dir.Write("off.jsonl", burst)});
    // The same touches without the option leave not even the template in the tree.
    EXPECT_EQ(CountLines(off.out, "TapEffect ["), 0) << "no manager is made unless asked for";
}

TEST(TitleExtras, ASafeAreaNeedsFourWholePixelCounts) {
    TempDir dir("skirmora-e2e-safe");
    // In turn: too few values, too many, no numbers, a zero in third place and a negative first
    // value. The accepted value below starts with 0, so zero is refused by position and not in
    // general.
    for (const char* value : {"0,40,450", "0,40,450,720,1", "a,b,c,d", "0,40,0,720", "-1,0,450,720"}) {
        SCOPED_TRACE(value);
        const GameRun run =
            RunGame({"--headless", "--frames", "1", "--safe-area", value, "--data-dir", dir.path()});
        // A bad value ends the run with 2 and the option is named, so the cause can be found among
        // several arguments.
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.err.find("--safe-area"), std::string::npos) << run.err;
    }
    const GameRun good =
        RunGame({"--headless", "--frames", "1", "--safe-area", "0,40,450,720", "--data-dir", dir.path()});
    EXPECT_EQ(good.exitCode, 0) << good.err;
}

}  // namespace

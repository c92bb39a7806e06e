// Twelve matches with the pilot from a fresh data folder: the analytics file has the boot event and each
// match's rank and play count, the pilot meets interstitials and videos, interstitials keep their pacing,
// and the run is the same run twice although one ad network delivers from its own thread.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace {
using nlohmann::json;

// A file that cannot be opened gives an empty string, the same as an empty file. The run without
// analytics relies on this, so it passes whether the file is absent or has nothing in it.
std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A line that is not valid JSON, a blank one included, makes parse throw and so fails the test.
// The newline at the end of the text adds no entry.
std::vector<json> JsonLines(const std::string& text) {
    std::vector<json> out;
    std::stringstream ss(text);
    for (std::string l; std::getline(ss, l);) out.push_back(json::parse(l));
    return out;
}

class ServicesRun : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side apart. The folder is still
        // removed first, since an earlier process with the same id may have left one behind.
        root = std::filesystem::temp_directory_path() / ("skirmora-services-" + std::to_string(::getpid()));
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
    }
    void TearDown() override { std::filesystem::remove_all(root); }
    // Runs the pilot; returns the trace text. Each run gets its own fresh data folder.
    std::string Run(const std::string& name, const std::string& extra) {
        // The name must be new within a test, because a second run on the same folder would start
        // from the profile the first one saved.
        const auto data = root / name;
        const auto trace = root / (name + ".jsonl");
        const std::string cmd = std::string(SKIRMORA_BINARY_DIR) +
                                "/skirmora --headless --bot --seed 1 --data-dir " + data.string() +
                                " --trace " + trace.string() + " " + extra + " > /dev/null 2>&1";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
        return Read(trace);
    }
    std::filesystem::path root;
};
}  // namespace

TEST_F(ServicesRun, TwelveMatchesRecordAnalyticsMeetAdsAndReplayExactly) {
    const std::string first = Run("a", "--matches 12");
    // The two runs differ in their data and trace paths, so a path or a wall-clock time written to
    // the trace would break this comparison.
    EXPECT_EQ(first, Run("b", "--matches 12")) << "same seed and pilot: byte-identical trace";

    std::vector<int> ranks;
    std::vector<std::string> unlocked;  // ids as the analytics file writes them
    std::vector<double> interstitials;  // times shown
    std::vector<double> rewardedRequests;
    int rewardedClosed = 0, interstitialClosed = 0;
    // The event name is tested before the other fields are read, because operator[] on a const
    // json must not be given a key that is absent.
    for (const json& e : JsonLines(first)) {
        if (e["event"] == "result") ranks.push_back(e["rank"]);
        if (e["event"] == "chara_unlocked") unlocked.push_back(std::to_string(e["id"].get<int>()));
        if (e["event"] == "ad_pacing" && e["reason"] == "rewarded") rewardedRequests.push_back(e["t"]);
        if (e["event"] != "ad") continue;
        const bool closed = e["action"] == "closed";
        if (e["format"] == "interstitial" && e["action"] == "shown") interstitials.push_back(e["t"]);
        if (e["format"] == "interstitial" && closed) ++interstitialClosed;
        if (e["format"] == "rewarded" && closed) ++rewardedClosed;
    }
    ASSERT_EQ(ranks.size(), 12u);
    ASSERT_FALSE(interstitials.empty());
    EXPECT_EQ(interstitialClosed, static_cast<int>(interstitials.size())) << "the pilot closes every one";
    EXPECT_GE(rewardedClosed, 1);
    // Two interstitials must be 180 s apart unless a rewarded pacing event falls strictly between
    // them. Shown at 100 and 200 they fail the check, but an event at 150 exempts the pair.
    for (size_t i = 1; i < interstitials.size(); ++i) {
        bool moved = false;
        for (double r : rewardedRequests) moved = moved || (r > interstitials[i - 1] && r < interstitials[i]);
        if (!moved) {
            EXPECT_GE(interstitials[i] - interstitials[i - 1], 180.0) << "interstitial " << i;
        }
    }

    const auto events = JsonLines(Read(root / "a" / "analytics.jsonl"));
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events[0], json({{"event", "Boot"}}));
    std::vector<json> playData;
    std::vector<std::string> released;
    for (size_t i = 1; i < events.size(); ++i) {
        EXPECT_EQ(events[i]["event"], "PlayData");
        // Releases come only with some matches, so they are taken out first. What remains is a
        // fixed pair per match, 24 entries for 12 matches: match 4 has entries 6 and 7, its rank
        // and then the play count "4".
        if (events[i]["parameter"] == "CharaRelease")
            released.push_back(events[i]["value"]);
        else
            playData.push_back(events[i]);
    }
    EXPECT_FALSE(unlocked.empty());
    EXPECT_EQ(released, unlocked) << "one release event per unlock, by play count or by coins";
    ASSERT_EQ(playData.size(), 24u);
    for (int m = 0; m < 12; ++m) {
        SCOPED_TRACE("match " + std::to_string(m + 1));
        EXPECT_EQ(playData[2 * m],
                  json({{"event", "PlayData"}, {"parameter", "Rank"}, {"value", std::to_string(ranks[m])}}));
        EXPECT_EQ(
            playData[2 * m + 1],
            json({{"event", "PlayData"}, {"parameter", "PlayCount"}, {"value", std::to_string(m + 1)}}));
    }
}

TEST_F(ServicesRun, WithoutAnalyticsNoEventIsRecordedAndTheGameGoesOn) {
    const std::string trace = Run("off", "--matches 2 --no-analytics");
    // This also guards the next check: if the trace's spacing changed, this search would fail
    // instead of the absence below passing for the wrong reason.
    EXPECT_NE(trace.find("\"event\":\"result\""), std::string::npos);
    EXPECT_EQ(trace.find("\"event\":\"analytics\""), std::string::npos);
    EXPECT_EQ(Read(root / "off" / "analytics.jsonl"), "");
}

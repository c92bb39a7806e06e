// Pilot runs from a fresh data folder: each character whose play count comes due is unlocked at its own
// result screen, in table order, announced by a new-character popup that opens and closes, and owned in
// the saved profile; and the pilot buys the cheapest coin character it can afford and plays it.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "support/RunGame.h"
#include "support/TempDir.h"

using testing_support::RunGame;
using testing_support::TempDir;

namespace {
// The owned list of the saved profile, in its stored order.
std::vector<int> OwnedIds(const std::string& data) {
    const auto profile = RunGame({"--print-profile", "--data-dir", data});
    EXPECT_EQ(profile.exitCode, 0);
    const std::string owned = profile.out.substr(profile.out.find("PlayerPrefsKeyOwnedCharaList"));
    std::vector<int> ids;
    const std::regex id("\"charaId\": (\\d+)");
    for (auto it = std::sregex_iterator(owned.begin(), owned.end(), id); it != std::sregex_iterator(); ++it)
        ids.push_back(std::stoi((*it)[1]));
    return ids;
}
}  // namespace

TEST(UnlockRun, SixPilotMatchesUnlockTheDueCharactersOnePerResultScreen) {
    TempDir dir("skirmora-unlock");
    const std::string data = dir.File("data");
    const auto run = RunGame({"--headless", "--bot", "--matches", "6", "--seed", "4", "--data-dir", data});
    ASSERT_EQ(run.exitCode, 0) << run.err;

    // Which result screen each unlock came at, and the new-character popup's phases.
    std::vector<std::pair<int, int>> unlocks;  // (result screen, id)
    std::vector<int> owned = {1};              // the first character, then every unlock in order
    std::vector<std::string> phases;
    int results = 0;
    for (const auto& e : run.events) {
        if (e["event"] == "result") ++results;
        // The pilot may also buy a character with coins (video bonuses help); those come without a popup.
        if (e["event"] == "chara_unlocked") owned.push_back(e["id"].get<int>());
        if (e["event"] == "chara_unlocked" && e["by"] == "play_count")
            unlocks.emplace_back(results, e["id"].get<int>());
        if (e["event"] == "popup" && e["kind"] == "CharaGetPopup") phases.push_back(e["phase"]);
    }
    EXPECT_EQ(results, 6);
    // Usa needs 3 plays and Jet 5: unlocked at the third and the fifth result screen.
    EXPECT_EQ(unlocks, (std::vector<std::pair<int, int>>{{3, 3}, {5, 5}}));
    EXPECT_EQ(phases, (std::vector<std::string>{"opened", "shown", "closing", "closed", "opened", "shown",
                                                "closing", "closed"}));
    EXPECT_EQ(OwnedIds(data), owned);
}

TEST(UnlockRun, ThePilotBuysTheCheapestCoinCharacterAndPlaysIt) {
    TempDir dir("skirmora-shop");
    // The debug action fills the purse at once, so the pilot can shop from its first visit to the list
    // whatever the matches pay; the first play-count unlock comes with the third result, after these two
    // matches. The pilot goes shopping on a title screen by chance, so the test takes the first seed whose
    // two title screens visit the list: a change to how matches play does not leave it nothing to check.
    const std::string script = dir.Write("coins.jsonl", "{\"at\":0,\"debug\":\"SetCoinMax\"}\n");
    std::vector<std::string> shopping;  // the list's popup phases and what happened in it, in order
    std::string data;
    for (int seed = 1; seed <= 12 && shopping.empty(); ++seed) {
        data = dir.File("data" + std::to_string(seed));
        const auto run = RunGame({"--headless", "--bot", "--matches", "2", "--seed", std::to_string(seed),
                                  "--script", script, "--data-dir", data});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        bool inList = false;
        for (const auto& e : run.events) {
            if (e["event"] == "popup" && e["kind"] == "CharaSelectPopup") {
                shopping.push_back(e["phase"]);
                inList = e["phase"] != "closed";
            }
            if (e["event"] == "coins_spent")
                shopping.push_back("spent " + std::to_string(e["amount"].get<int>()));
            if (e["event"] == "chara_unlocked" && e["by"] == "coin")
                shopping.push_back("unlocked " + e["id"].dump());
            if (e["event"] == "chara_selected" && inList) shopping.push_back("selected " + e["id"].dump());
        }
    }
    ASSERT_FALSE(shopping.empty()) << "the pilot visited the character list with none of seeds 1-12";
    // Kuma (300) is the cheapest coin character: bought, marked, confirmed.
    EXPECT_EQ(shopping, (std::vector<std::string>{"opened", "shown", "spent 300", "unlocked 2", "selected 2",
                                                  "closing", "closed"}));
    const auto owned = OwnedIds(data);
    EXPECT_NE(std::find(owned.begin(), owned.end(), 2), owned.end());
    const auto profile = RunGame({"--print-profile", "--data-dir", data});
    EXPECT_NE(profile.out.find("\"currentCharaId\": 2"), std::string::npos);
}

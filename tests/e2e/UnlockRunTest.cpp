// Six pilot matches from a fresh data folder: each character whose play count comes due is unlocked at
// its own result screen, in table order, announced by a new-character popup that opens and closes, and
// owned in the saved profile.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {
using nlohmann::json;

std::string Skirmora(const std::string& args) {
    std::string out;
    FILE* pipe =
        popen((std::string(SKIRMORA_BINARY_DIR) + "/skirmora " + args + " 2>/dev/null").c_str(), "r");
    if (!pipe) return out;
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    EXPECT_EQ(pclose(pipe), 0) << args;
    return out;
}
}  // namespace

TEST(UnlockRun, SixPilotMatchesUnlockTheDueCharactersOnePerResultScreen) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("skirmora-unlock-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string data = (dir / "data").string(), trace = (dir / "trace.jsonl").string();
    Skirmora("--headless --bot --matches 6 --seed 4 --data-dir " + data + " --trace " + trace);

    // Which result screen each unlock came at, and the new-character popup's phases.
    std::vector<std::pair<int, int>> unlocks;  // (result screen, id)
    std::vector<int> owned = {1};              // the first character, then every unlock in order
    std::vector<std::string> phases;
    int results = 0;
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) {
        const json e = json::parse(line);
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

    const std::string profile = Skirmora("--print-profile --data-dir " + data);
    const std::string ownedList = profile.substr(profile.find("PlayerPrefsKeyOwnedCharaList"));
    std::vector<int> ids;
    const std::regex id("\"charaId\": (\\d+)");
    for (auto it = std::sregex_iterator(ownedList.begin(), ownedList.end(), id); it != std::sregex_iterator();
         ++it)
        ids.push_back(std::stoi((*it)[1]));
    EXPECT_EQ(ids, owned);
    EXPECT_TRUE(std::find(ids.begin(), ids.end(), 3) != ids.end() &&
                std::find(ids.begin(), ids.end(), 5) != ids.end());
    std::filesystem::remove_all(dir);
}

TEST(UnlockRun, ThePilotBuysTheCheapestCoinCharacterAndPlaysIt) {
    const auto dir = std::filesystem::temp_directory_path() / ("skirmora-shop-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string data = (dir / "data").string(), trace = (dir / "trace.jsonl").string();
    // With the video bonuses the pilot can afford Kuma before the sixth match; the run ends before a later
    // unlock's popup could make another character current.
    Skirmora("--headless --bot --matches 6 --seed 1 --data-dir " + data + " --trace " + trace);

    std::vector<std::string> shopping;  // the list's popup phases and what happened in it, in order
    bool inList = false;
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) {
        const json e = json::parse(line);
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
    // Kuma (300) is the cheapest coin character: bought, marked, confirmed.
    EXPECT_EQ(shopping, (std::vector<std::string>{"opened", "shown", "spent 300", "unlocked 2", "selected 2",
                                                  "closing", "closed"}));
    const std::string profile = Skirmora("--print-profile --data-dir " + data);
    EXPECT_NE(profile.find("\"currentCharaId\": 2"), std::string::npos);
    std::filesystem::remove_all(dir);
}

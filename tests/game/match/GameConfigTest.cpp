// Name-label colours by character id, the shipped config, and bad config files falling back to white.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/base/Log.h"
#include "match/GameConfig.h"

namespace {

using eng::Color;
using Skirmora::GameConfig;

// GREY also has an alpha of 0.5, so comparing against it shows that alpha is kept along with the
// other channels.
const Color RED{1, 0, 0, 1}, GREEN{0, 1, 0, 1}, BLUE{0, 0, 1, 1}, GREY{0.5f, 0.5f, 0.5f, 0.5f};

// The log is shared by the whole process, so each test starts with no error lines. Lines are still
// recorded while it is quiet, which the tests on bad files depend on.
class GameConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Log::Clear();
        eng::Log::SetQuiet(true);
    }
    void TearDown() override { eng::Log::SetQuiet(false); }
};

TEST_F(GameConfigTest, ColoursFollowIdsAndRunOutToWhite) {
    GameConfig config;
    // Ids start at 1 and the list at 0, so id 1 gives BLUE and id 4 gives GREY, the last entry.
    // Ids 5 and 14 lie past the end and 0 lies before the start, so all three give white.
    config.SetCharaNameColors({BLUE, RED, GREEN, GREY});
    struct Case {
        int id;
        Color expected;
    };
    for (const Case& c : {Case{1, BLUE}, Case{2, RED}, Case{4, GREY}, Case{5, Color::White()},
                          Case{14, Color::White()}, Case{0, Color::White()}}) {
        EXPECT_EQ(config.GetCharaNameColorById(c.id), c.expected) << "id " << c.id;
    }
}

TEST_F(GameConfigTest, ShippedConfigGivesFourteenDistinctColoursWithThePlayerInBlue) {
    const GameConfig& config = GameConfig::Instance();
    EXPECT_TRUE(eng::Log::ErrorLines().empty());
    ASSERT_EQ(config.CharaNameColors().size(), 14u);
    std::set<std::tuple<float, float, float>> distinct;
    for (const Color& c : config.CharaNameColors()) {
        // Alpha is left out of the key, so two colours that differ only in alpha would count as
        // the same.
        distinct.insert({c.r, c.g, c.b});
        EXPECT_EQ(c.a, 1.0f);
    }
    EXPECT_EQ(distinct.size(), 14u);
    const Color player = config.GetCharaNameColorById(1);
    // Blue has to lead red by more than 0.5 and green by more than 0.3, which leaves the exact
    // shade free to change.
    EXPECT_GT(player.b, player.r + 0.5f);
    EXPECT_GT(player.b, player.g + 0.3f);
    EXPECT_EQ(&GameConfig::Instance(), &config);
}

TEST_F(GameConfigTest, AlphaIsReadWhenGiven) {
    GameConfig config;
    ASSERT_TRUE(config.LoadFromText(R"({"charaNameColors": ["#FF000080", "#00ff00"]})", "inline"));
    // The last two digits are alpha: 0x80 is 128, giving 128/255 or about 0.502. The second colour
    // has six digits and gets full alpha, and its lower-case digits are accepted.
    EXPECT_EQ(config.GetCharaNameColorById(1), (Color{1, 0, 0, 128 / 255.0f}));
    EXPECT_EQ(config.GetCharaNameColorById(2), GREEN);
}

// A failed load must return false, drop the colours set before it and log exactly one line that
// names the file and the problem.
TEST_F(GameConfigTest, BadFileIsOneErrorLineAndNoColours) {
    struct Case {
        const char* text;
        std::vector<std::string> mentions;
    };
    // Every text listed with a case must appear in its error line. In the last case the number
    // starts at column 22, right after the 21 characters up to and including the opening bracket.
    const std::vector<Case> cases = {
        {"{\n  \"charaNameColors\": [\"#FF0000\",\n  oops]\n}", {"line 3, column"}},
        {"", {"parse error"}},
        {R"([])", {"expected an object"}},
        {R"({"colors": []})", {"unknown key \"colors\""}},
        {R"({})", {"missing \"charaNameColors\""}},
        {R"({"charaNameColors": "#FF0000"})", {"/charaNameColors: expected an array"}},
        {R"({"charaNameColors": ["#FF0000", "#12345"]})", {"/charaNameColors/1", "\"#12345\""}},
        {R"({"charaNameColors": [[1, 0, 0, 1]]})", {"/charaNameColors/0"}},
        {R"({"charaNameColors": [1e400]})", {"line 1, column 22 (/charaNameColors/0)", "out of range"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Cleared for each case, as the count of one error line below would otherwise include
        // earlier cases.
        eng::Log::Clear();
        GameConfig config;
        // Starting with colours in place shows that the failed load empties the list, not that it
        // was empty all along.
        config.SetCharaNameColors({RED, GREEN});
        EXPECT_FALSE(config.LoadFromText(c.text, "assets/config/GameConfig.json"));
        EXPECT_TRUE(config.CharaNameColors().empty());
        EXPECT_EQ(config.GetCharaNameColorById(1), Color::White());
        ASSERT_EQ(eng::Log::ErrorLines().size(), 1u);
        const std::string& line = eng::Log::ErrorLines()[0];
        EXPECT_NE(line.find("assets/config/GameConfig.json"), std::string::npos) << line;
        for (const std::string& mention : c.mentions)
            EXPECT_NE(line.find(mention), std::string::npos) << line;
    }
}

TEST_F(GameConfigTest, MissingFileIsNamedAndGivesNoColours) {
    GameConfig config;
    config.SetCharaNameColors({RED});
    // The path is given relative to the assets folder, while the error line names it with
    // "assets/" in front.
    EXPECT_FALSE(config.Load("config/NoSuchConfig.json"));
    EXPECT_TRUE(config.CharaNameColors().empty());
    ASSERT_EQ(eng::Log::ErrorLines().size(), 1u);
    EXPECT_NE(eng::Log::ErrorLines()[0].find("assets/config/NoSuchConfig.json"), std::string::npos);
}

}  // namespace

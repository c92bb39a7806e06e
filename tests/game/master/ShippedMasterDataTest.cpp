// The tables shipped in assets/master load cleanly and hold the content the game is built around.
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <tuple>

#include "master/CharaMaster.h"
#include "master/CharaUnlockCondition.h"
#include "master/LocalizationData.h"
#include "master/MasterDataManager.h"
#include "master/ViralBannerMaster.h"

namespace Skirmora {
namespace {

// "#RRGGBB" with upper-case hex digits, the one colour form the character table uses.
bool IsHexColor(const std::string& s) {
    // Checking the size first means the loop below tests exactly the six digits at index 1 to 6.
    // "#1A2B3C" passes, "#1a2b3c" fails at the 'a' and "#FFF" fails on its length.
    if (s.size() != 7 || s[0] != '#') return false;
    for (std::size_t i = 1; i < s.size(); ++i) {
        // isdigit is only defined for values an unsigned char can hold (and EOF), so a negative
        // char has to be cast before the call.
        if (!std::isdigit(static_cast<unsigned char>(s[i])) && (s[i] < 'A' || s[i] > 'F')) return false;
    }
    return true;
}

// Multi-byte UTF-8 characters use only bytes of 0x80 and above, so a single kana in a name makes
// this false. An empty string counts as ASCII.
bool IsAscii(const std::string& s) {
    for (const char c : s) {
        // Where char is signed, a byte such as 0xE3 is negative and would pass as ASCII without
        // the cast.
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    }
    return true;
}

// The tables are loaded once and shared through a static pointer by the tests that need them.
// Those tests only read, so their order does not matter; a test that changed the tables would
// break that.
class ShippedMasterDataTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { manager = new MasterDataManager(MasterDataManager::LoadFromAssets()); }
    static void TearDownTestSuite() {
        delete manager;
        // Clearing the pointer keeps it from dangling between this teardown and another setup of
        // the suite in the same run.
        manager = nullptr;
    }
    static MasterDataManager* manager;
};
MasterDataManager* ShippedMasterDataTest::manager = nullptr;

// Walks the character table once, collecting values in sets. insert().second is false when the
// value was already there, which is how each duplicate is caught on the row that repeats it.
TEST_F(ShippedMasterDataTest, CharactersLookDistinctAndUnlockInEveryWay) {
    const auto& charas = manager->CharaMaster();
    // This has to stop the test on failure, since front() below is undefined on an empty table.
    ASSERT_GE(charas.size(), 10u);

    const CharaMaster::Param* starter = manager->GetCharaMasterById(1);
    ASSERT_NE(starter, nullptr);
    // Compares addresses, not contents: the lookup must return the row inside the table itself,
    // and the character with id 1 must be the first row.
    EXPECT_EQ(&charas.front(), starter);
    EXPECT_EQ(starter->UnlockCondition(), static_cast<int>(CharaUnlockCondition::None));

    std::set<int> ids;
    std::set<std::string> names, models, bullets, bodyColors, accessories;
    std::set<std::tuple<float, float, float, float>> stats;
    std::set<int> coinPrices, playCounts;
    int otherNone = 0;
    for (const auto& c : charas) {
        // Adds the character's name to any failure in this pass of the loop, so the checks below
        // need not repeat it.
        SCOPED_TRACE(c.Name());
        EXPECT_TRUE(ids.insert(c.Id()).second) << "duplicate id";
        EXPECT_TRUE(names.insert(c.Name()).second);
        // Both resource addresses follow from the name: a character called "Pip" must use
        // "Chara/Pip" and "Bullet/Pip". Renaming a character therefore means renaming its
        // resources too.
        EXPECT_EQ(c.CharaResourceName(), "Chara/" + c.Name());
        EXPECT_EQ(c.BulletResourceName(), "Bullet/" + c.Name());
        models.insert(c.CharaResourceName());
        bullets.insert(c.BulletResourceName());
        EXPECT_TRUE(IsHexColor(c.BodyColor())) << c.BodyColor();
        EXPECT_TRUE(IsHexColor(c.BulletColor())) << c.BulletColor();
        EXPECT_TRUE(bodyColors.insert(c.BodyColor()).second) << "body colour shared";
        EXPECT_TRUE(accessories.insert(c.Accessory()).second) << "accessory shared";
        // Vitality is not part of this key, so two characters that differ only in vitality still
        // fail as having the same stats.
        EXPECT_TRUE(stats.insert({c.MoveSpeed(), c.ChargeSpeed(), c.BulletSpeed(), c.BulletPower()}).second)
            << "same stats as another character";
        for (const float v :
             {c.MoveSpeed(), c.Vitality(), c.ChargeSpeed(), c.BulletSpeed(), c.BulletPower()}) {
            EXPECT_GT(v, 0.0f);
        }
        // The table stores the condition as a plain int, and the cast picks which rule its count
        // must meet: a price for Coin, a number of matches for PlayCount.
        switch (static_cast<CharaUnlockCondition>(c.UnlockCondition())) {
            case CharaUnlockCondition::Coin:
                EXPECT_TRUE(coinPrices.insert(c.UnlockConditionCount()).second);
                EXPECT_GE(c.UnlockConditionCount(), 100);
                EXPECT_LE(c.UnlockConditionCount(), 9999);
                break;
            case CharaUnlockCondition::PlayCount:
                // Two characters due at the same play count would make one of them wait a match.
                EXPECT_TRUE(playCounts.insert(c.UnlockConditionCount()).second);
                EXPECT_GE(c.UnlockConditionCount(), 1);
                break;
            case CharaUnlockCondition::None:
                // The comparison adds 0 for the starter with id 1 and 1 for any other character
                // that needs no unlocking.
                otherNone += c.Id() != 1;
                break;
        }
    }
    EXPECT_GE(coinPrices.size(), 3u);
    // The set is sorted, so its last element is the highest price.
    EXPECT_GE(*coinPrices.rbegin(), 1000) << "no character costs a few thousand";
    EXPECT_GE(playCounts.size(), 3u);
    // Exactly one character besides the starter has no unlock condition.
    EXPECT_EQ(otherNone, 1);
}

// Each name must be filled in and unique, and both kinds need at least 20 entries. With the
// minimum of 60 names, that leaves 20 free to be of either kind.
TEST_F(ShippedMasterDataTest, NamePoolMixesJapaneseAndEnglish) {
    const auto& names = manager->CharaNameMaster();
    ASSERT_GE(names.size(), 60u);
    std::set<std::string> unique;
    int english = 0;
    for (const auto& row : names) {
        EXPECT_FALSE(row.Name().empty());
        EXPECT_TRUE(unique.insert(row.Name()).second) << row.Name();
        // IsAscii adds 1 or 0, so a name with even one non-ASCII character counts towards the
        // other group.
        english += IsAscii(row.Name());
    }
    EXPECT_GE(english, 20);
    // The size is cast to int so that the subtraction and the comparison with 20 stay signed.
    EXPECT_GE(static_cast<int>(names.size()) - english, 20);
}

TEST_F(ShippedMasterDataTest, FieldsIncludeTheFourteenStartArena) {
    const auto& fields = manager->FieldMaster();
    ASSERT_GE(fields.size(), 5u);
    std::set<std::string> resources;
    for (const auto& f : fields) {
        // With a start position of 0, rfind can only match at the very beginning, so a result of 0
        // means the name has this prefix.
        EXPECT_EQ(f.ResourceName().rfind("Field/", 0), 0u) << f.ResourceName();
        EXPECT_TRUE(resources.insert(f.ResourceName()).second) << f.ResourceName();
    }
    // The square, cross, ring and islands layouts, and the large arena whose template holds 14 start points
    // (13 computer characters and the player).
    for (const char* name : {"Field/Square", "Field/Cross", "Field/Ring", "Field/Islands", "Field/Grand"}) {
        EXPECT_EQ(resources.count(name), 1u) << name;
    }
}

// Loads the banner and text tables directly instead of through the shared manager, then checks
// that no entry is left half filled.
TEST_F(ShippedMasterDataTest, BannerEntriesAndTextsAreComplete) {
    const ViralBannerMaster banners = ViralBannerMaster::LoadFromAssets();
    ASSERT_GE(banners.param.size(), 1u);
    for (const auto& b : banners.param) {
        EXPECT_FALSE(b.Name().empty());
        EXPECT_FALSE(b.MovieName().empty());
        EXPECT_EQ(b.IosUrl().rfind("https://", 0), 0u);
        EXPECT_EQ(b.AndroidUrl().rfind("https://", 0), 0u);
    }

    const LocalizationData texts = LocalizationData::LoadFromAssets();
    std::set<std::string> keys;
    for (const auto& t : texts.param) {
        // Joins both halves into the form used for lookup, such as "Title.StartButton".
        const std::string key = t.Category() + "." + t.Key();
        SCOPED_TRACE(key);
        // The combined lookup splits at the dot, so neither half may hold one.
        EXPECT_EQ(t.Category().find('.'), std::string::npos);
        EXPECT_EQ(t.Key().find('.'), std::string::npos);
        EXPECT_FALSE(t.Jp().empty());
        EXPECT_FALSE(t.En().empty());
        // Uniqueness applies to the joined key, so the same key may appear under two different
        // categories.
        EXPECT_TRUE(keys.insert(key).second) << "duplicate key";
    }
    // These keys must exist in the table; removing or renaming one of them there fails here. Extra
    // keys are fine.
    for (const char* key : {"Title.StartButton", "Title.CharaButton", "Title.SettingsButton",
                            "Result.NextButton", "Result.BonusButton", "CharaSelect.Title",
                            "CharaGet.ChangeButton", "Settings.Sound", "Review.OkButton"}) {
        EXPECT_EQ(keys.count(key), 1u) << key;
    }
}

}  // namespace
}  // namespace Skirmora

// Lookups and random picks over the match tables: first match wins, misses give nothing, picks are uniform.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/base/Random.h"
#include "master/MasterDataManager.h"
#include "master/MasterTableLoader.h"

namespace Skirmora {
namespace {

// Fills all fourteen columns, but only id and name vary. The name goes in unquoted and also forms
// the two resource names, so it must not contain a comma, quote or line break.
std::string CharaRows(const std::vector<std::pair<int, std::string>>& rows) {
    std::string text =
        "id,name,charaResourceName,bulletResourceName,unlockCondition,unlockConditionCount,moveSpeed,"
        "vitality,"
        "chargeSpeed,bulletSpeed,bulletPower,bodyColor,bulletColor,accessory\n";
    for (const auto& [id, name] : rows) {
        text += std::to_string(id) + "," + name + ",Chara/" + name + ",Bullet/" + name +
                ",0,0,4,1,1,9,1,#FFFFFF,#FFFFFF,hat\n";
    }
    return text;
}

// An empty list leaves only the header line, which parses to a table without rows.
std::string SingleColumn(const std::string& header, const std::vector<std::string>& values) {
    std::string text = header + "\n";
    for (const auto& v : values) text += v + "\n";
    return text;
}

// Ids run from 1, so a count of 2 gives the rows 1,F1,Field/F1 and 2,F2,Field/F2. A count of 0
// leaves just the header.
std::string FieldRows(int count) {
    std::string text = "id,name,resourceName\n";
    for (int i = 1; i <= count; ++i)
        text += std::to_string(i) + ",F" + std::to_string(i) + ",Field/F" + std::to_string(i) + "\n";
    return text;
}

// Goes through the real parser, so a malformed row throws MasterDataError. The short file names
// serve only as labels in such a message.
MasterDataManager Make(const std::string& charas, const std::vector<std::string>& names, int fieldCount) {
    return MasterDataManager(MasterTableLoader::Parse<CharaMaster>(charas, "c.csv"),
                             MasterTableLoader::Parse<CharaNameMaster>(SingleColumn("name", names), "n.csv"),
                             MasterTableLoader::Parse<FieldMaster>(FieldRows(fieldCount), "f.csv"));
}

// Id 2 occurs at indexes 1 and 2, so taking "Kuma" over "Copy" shows that the search stops at the
// first match.
TEST(MasterDataManagerTest, GetCharaMasterByIdTakesTheFirstRowAndSharesIt) {
    const MasterDataManager manager =
        Make(CharaRows({{1, "Pip"}, {2, "Kuma"}, {2, "Copy"}, {3, "Usa"}}), {"A"}, 1);
    const CharaMaster::Param* two = manager.GetCharaMasterById(2);
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two->Name(), "Kuma");
    // Users keep the holder's row itself, never a copy.
    EXPECT_EQ(two, &manager.CharaMaster()[1]);
    EXPECT_EQ(manager.GetCharaMasterById(3)->Name(), "Usa");
    EXPECT_EQ(manager.GetCharaMasterById(4), nullptr);
    EXPECT_EQ(manager.GetCharaMasterById(0), nullptr);
}

// Covers tables parsed from bare headers and a manager that was never given tables. Rows are
// returned as pointers and can be null; a name is a text, so a miss is the empty string.
TEST(MasterDataManagerTest, EmptyTablesGiveNothing) {
    const MasterDataManager manager = Make(CharaRows({}), {}, 0);
    EXPECT_TRUE(manager.CharaMaster().empty());
    EXPECT_EQ(manager.GetCharaMasterById(1), nullptr);
    EXPECT_EQ(manager.GetRandomChara(), nullptr);
    EXPECT_EQ(manager.GetRandomField(), nullptr);
    EXPECT_EQ(manager.GetRandomCharaName(), "");

    const MasterDataManager unloaded;
    EXPECT_EQ(unloaded.GetRandomChara(), nullptr);
    EXPECT_EQ(unloaded.GetRandomCharaName(), "");
}

TEST(MasterDataManagerTest, OneRowTablesAlwaysPickThatRow) {
    const MasterDataManager manager = Make(CharaRows({{5, "Solo"}}), {"Only"}, 1);
    eng::Random::Seed(7);
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(manager.GetRandomChara(), &manager.CharaMaster()[0]);
        EXPECT_EQ(manager.GetRandomField(), &manager.FieldMaster()[0]);
        EXPECT_EQ(manager.GetRandomCharaName(), "Only");
    }
}

// Counts how often each row index comes up in `draws` picks and checks every row gets its share within 3 %.
template <class Pick>
void ExpectUniform(Pick pick, int rows, int draws) {
    // A row that is never picked gets no entry at all, so the loop below could not notice it; the
    // size check has to come first.
    std::map<int, int> counts;
    for (int i = 0; i < draws; ++i) ++counts[pick()];
    ASSERT_EQ(static_cast<int>(counts.size()), rows) << "some row was never picked";
    for (const auto& [row, count] : counts) {
        // The tolerance is 3 % of a row's share. With 3 rows and 30000 draws each share may be off
        // by 0.01, which allows 9700 to 10300 picks. The other two calls also expect 10000 picks
        // per row and get the same limits.
        EXPECT_NEAR(static_cast<double>(count) / draws, 1.0 / rows, 0.03 / rows) << "row " << row;
    }
}

TEST(MasterDataManagerTest, RandomPicksAreUniform) {
    const MasterDataManager manager =
        Make(CharaRows({{1, "A"}, {2, "B"}, {3, "C"}, {4, "D"}, {5, "E"}}), {"n0", "n1", "n2", "n3"}, 3);
    // The fixed seed makes the counts the same on each run, so the limits cannot fail by chance.
    eng::Random::Seed(20240601);
    // A picked row points into the table's own storage, so subtracting the start of the table
    // gives its index. This would break if a pick returned a copy.
    const auto* fields = manager.FieldMaster().data();
    ExpectUniform([&] { return static_cast<int>(manager.GetRandomField() - fields); }, 3, 30000);
    const auto* charas = manager.CharaMaster().data();
    ExpectUniform([&] { return static_cast<int>(manager.GetRandomChara() - charas); }, 5, 50000);
    // Names come back as texts, so the digit in "n0" to "n3" stands for the row index.
    ExpectUniform([&] { return manager.GetRandomCharaName()[1] - '0'; }, 4, 40000);
}

TEST(MasterDataManagerTest, SuccessivePicksAreIndependentAndFollowTheSeed) {
    const MasterDataManager manager = Make(CharaRows({{1, "A"}}), {"n0", "n1"}, 2);
    // Records 200 picks as a string of the digits 0 and 1, starting from wherever the generator
    // stands when it is called.
    const auto sequence = [&] {
        std::string out;
        for (int i = 0; i < 200; ++i) out += manager.GetRandomCharaName()[1];
        return out;
    };
    eng::Random::Seed(99);
    const std::string first = sequence();
    eng::Random::Seed(99);
    EXPECT_EQ(sequence(), first);
    // Two computer characters of one match may well share a name: repeats must happen, about half the time.
    int repeats = 0;
    // 200 picks have 199 neighbouring pairs, so about 100 repeats are expected. A generator that
    // avoided repeats would give 0, and one that got stuck would give 199; both fall outside 71 to
    // 129.
    for (std::size_t i = 1; i < first.size(); ++i) repeats += first[i] == first[i - 1];
    EXPECT_GT(repeats, 70);
    EXPECT_LT(repeats, 130);
}

}  // namespace
}  // namespace Skirmora

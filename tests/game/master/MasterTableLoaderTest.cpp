// Loading table exports into rows: every header, type and row problem stops with one message naming its
// place.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/base/AssetPaths.h"
#include "master/CharaMaster.h"
#include "master/CharaNameMaster.h"
#include "master/FieldMaster.h"
#include "master/LocalizationData.h"
#include "master/MasterDataError.h"
#include "master/MasterTableLoader.h"

namespace Skirmora {
namespace {

const std::string CHARA_FILE = "assets/master/CharaMaster.csv";
const std::string CHARA_HEADER =
    "id,name,charaResourceName,bulletResourceName,unlockCondition,unlockConditionCount,moveSpeed,vitality,"
    "chargeSpeed,bulletSpeed,bulletPower,bodyColor,bulletColor,accessory\n";
// Tests cut this row by position: substr(5) drops "1,Pip" and keeps everything from the comma
// after the name. Changing the id or name here shifts those cuts.
const std::string PIP = "1,Pip,Chara/Pip,Bullet/Pip,0,0,4.0,1.0,1.0,9.0,1.0,#2E7BFF,#9FD0FF,antenna\n";
// Also cut by position: substr(1) drops only the id, and substr(6) drops "2,Kuma". Each rest
// starts with a comma, ready for new leading cells.
const std::string KUMA =
    "2,Kuma,Chara/Kuma,Bullet/Kuma,1,300,3.2,1.5,0.8,7.5,1.45,#9C5B2E,#FFC27A,round_ears\n";

// Turns the outcome into a text that can be compared. A load that wrongly succeeds gives the fixed
// sentence at the end, which then shows up in the failed comparison.
std::string ErrorOf(const std::string& text) {
    try {
        MasterTableLoader::Parse<CharaMaster>(text, CHARA_FILE);
    } catch (const MasterDataError& e) {
        return e.what();
    }
    return "(loaded without error)";
}

// The values in Kuma's row differ enough from column to column that most mix-ups between
// neighbouring columns would show, such as 1.5 for vitality against 0.8 for chargeSpeed.
TEST(MasterTableLoaderTest, ReadsEveryColumnInAuthoredOrder) {
    const CharaMaster table = MasterTableLoader::Parse<CharaMaster>(CHARA_HEADER + PIP + KUMA, CHARA_FILE);
    ASSERT_EQ(table.param.size(), 2u);
    const CharaMaster::Param& kuma = table.param[1];
    EXPECT_EQ(table.param[0].Name(), "Pip");
    EXPECT_EQ(kuma.Id(), 2);
    EXPECT_EQ(kuma.Name(), "Kuma");
    EXPECT_EQ(kuma.CharaResourceName(), "Chara/Kuma");
    EXPECT_EQ(kuma.BulletResourceName(), "Bullet/Kuma");
    EXPECT_EQ(kuma.UnlockCondition(), 1);
    EXPECT_EQ(kuma.UnlockConditionCount(), 300);
    EXPECT_FLOAT_EQ(kuma.MoveSpeed(), 3.2f);
    EXPECT_FLOAT_EQ(kuma.Vitality(), 1.5f);
    EXPECT_FLOAT_EQ(kuma.ChargeSpeed(), 0.8f);
    EXPECT_FLOAT_EQ(kuma.BulletSpeed(), 7.5f);
    EXPECT_FLOAT_EQ(kuma.BulletPower(), 1.45f);
    EXPECT_EQ(kuma.BodyColor(), "#9C5B2E");
    EXPECT_EQ(kuma.BulletColor(), "#FFC27A");
    EXPECT_EQ(kuma.Accessory(), "round_ears");
}

// The CRLF inside the English cell must arrive as a single LF, and each doubled quote as one
// quote. Neither the commas nor the line breaks inside quotes may start a new field or row.
TEST(MasterTableLoaderTest, QuotedTextsKeepCommasQuotesAndLineBreaks) {
    const std::string text =
        "category,key,jp,en\n"
        "Result,BonusButton,\"動画を見て\nコイン2倍！\",\"Watch a video\r\nfor double coins!\"\n"
        "Review,Title,\"「A」\",\"Enjoying \"\"A\"\", really?\"\n";
    const LocalizationData table = MasterTableLoader::Parse<LocalizationData>(text, "t.csv");
    ASSERT_EQ(table.param.size(), 2u);
    EXPECT_EQ(table.param[0].Jp(), "動画を見て\nコイン2倍！");
    EXPECT_EQ(table.param[0].En(), "Watch a video\nfor double coins!");
    EXPECT_EQ(table.param[1].En(), "Enjoying \"A\", really?");
}

// A table without rows is valid, unlike an empty file, which fails because its header is missing.
TEST(MasterTableLoaderTest, HeaderOnlyGivesAnEmptyTable) {
    EXPECT_TRUE(MasterTableLoader::Parse<CharaMaster>(CHARA_HEADER, CHARA_FILE).param.empty());
    EXPECT_TRUE(MasterTableLoader::Parse<CharaNameMaster>("name\n", "n.csv").param.empty());
}

// The second row is "1,Again" joined to the rest of Pip's row, so the two share id 1 and differ
// only in name.
TEST(MasterTableLoaderTest, DuplicateIdsAreKeptInOrder) {
    // Lookups take the first match, so the loader must not drop or reorder the second row.
    const CharaMaster table =
        MasterTableLoader::Parse<CharaMaster>(CHARA_HEADER + PIP + "1,Again" + PIP.substr(5), CHARA_FILE);
    ASSERT_EQ(table.param.size(), 2u);
    EXPECT_EQ(table.param[0].Name(), "Pip");
    EXPECT_EQ(table.param[1].Name(), "Again");
}

struct ErrorCase {
    const char* label;
    std::string text;
    std::string message;
};

TEST(MasterTableLoaderTest, HeaderProblemsNameTheColumn) {
    // Cuts the header before bodyColor, leaving 11 of 14 columns, and puts back the line break
    // that the cut removed.
    const std::string shortHeader = CHARA_HEADER.substr(0, CHARA_HEADER.find(",bodyColor")) + "\n";
    // A wrong name that belongs to another column is reported with that column's number, while an
    // unknown one is only quoted. An empty file counts as a header of 0 columns, so the first
    // column is the missing one. For the extra column, the header's final line break is removed
    // first, so that "rarity" becomes field 15 and not a row of its own.
    const std::vector<ErrorCase> cases = {
        {"wrong name", "id,name,resourceName" + CHARA_HEADER.substr(CHARA_HEADER.find(",bullet")),
         CHARA_FILE + " row 1, column 3 (charaResourceName): the header says \"resourceName\""},
        {"two columns swapped",
         "id,name,bulletResourceName,charaResourceName" + CHARA_HEADER.substr(CHARA_HEADER.find(",unlock")),
         CHARA_FILE +
             " row 1, column 3 (charaResourceName): the header says \"bulletResourceName\", which belongs "
             "in column 4 (columns out of order)"},
        {"missing column", shortHeader + PIP,
         CHARA_FILE + " row 1, column 12 (bodyColor): missing from the header, which ends after column 11"},
        {"extra column", CHARA_HEADER.substr(0, CHARA_HEADER.size() - 1) + ",rarity\n",
         CHARA_FILE + " row 1, column 15: unexpected column \"rarity\"; the table has 14 columns"},
        {"empty file", "",
         CHARA_FILE + " row 1, column 1 (id): missing from the header, which ends after column 0"},
        {"names are case-sensitive", "Id" + CHARA_HEADER.substr(2),
         CHARA_FILE + " row 1, column 1 (id): the header says \"Id\""},
    };
    for (const auto& c : cases) EXPECT_EQ(ErrorOf(c.text), c.message) << c.label;
}

TEST(MasterTableLoaderTest, CellAndRowProblemsNameRowAndColumn) {
    // Header, Pip and Kuma take rows 1 to 3, so a row appended to this is row 4 in the messages.
    const std::string head = CHARA_HEADER + PIP + KUMA;
    const std::vector<ErrorCase> cases = {
        {"word in a float column",
         head + "3,Usa,Chara/Usa,Bullet/Usa,2,3,fast,0.8,1.1,9.5,0.8,#FF6FAE,#FFD1E6,long_ears\n",
         CHARA_FILE + " row 4, column 7 (moveSpeed): \"fast\" is not a number"},
        {"fraction in an int column", head + "3.5" + KUMA.substr(1),
         CHARA_FILE + " row 4, column 1 (id): \"3.5\" is not a whole number"},
        {"empty int", head + KUMA.substr(1),
         CHARA_FILE + " row 4, column 1 (id): \"\" is not a whole number"},
        {"int too large", head + "99999999999" + KUMA.substr(1),
         CHARA_FILE + " row 4, column 1 (id): \"99999999999\" does not fit a 32-bit integer"},
        {"unknown unlock condition", head + "3,Usa,Chara/Usa,Bullet/Usa,7,3,5.3,0.8,1.1,9.5,0.8,#F,#F,ears\n",
         CHARA_FILE + " row 4, column 5 (unlockCondition): 7 is outside 0 to 2"},
        {"negative price", head + "3,Usa,Chara/Usa,Bullet/Usa,1,-5,5.3,0.8,1.1,9.5,0.8,#F,#F,ears\n",
         CHARA_FILE + " row 4, column 6 (unlockConditionCount): -5 is outside 0 to 2147483647"},
        {"infinite float", head + "3,Usa,Chara/Usa,Bullet/Usa,2,3,inf,0.8,1.1,9.5,0.8,#F,#F,ears\n",
         CHARA_FILE + " row 4, column 7 (moveSpeed): \"inf\" is not a finite number"},
        {"blank around a number", head + "3,Usa,Chara/Usa,Bullet/Usa,2,3, 5.3,0.8,1.1,9.5,0.8,#F,#F,ears\n",
         CHARA_FILE + " row 4, column 7 (moveSpeed): \" 5.3\" is not a number"},
        {"row too short", head + "3,Usa,Chara/Usa\n",
         CHARA_FILE + " row 4, column 4 (bulletResourceName): missing; the row has 3 fields, the table has "
                      "14 columns"},
        {"row too long", head + PIP.substr(0, PIP.size() - 1) + ",extra\n",
         CHARA_FILE + " row 4, column 15: extra field \"extra\"; the table has 14 columns"},
        {"broken quoting", head + "3,\"Usa,Chara/Usa\n",
         CHARA_FILE + " row 4, column 2 (name): a quoted field has no closing quote"},
        {"invalid UTF-8", head + "3,\xC3\x28" + KUMA.substr(6),
         CHARA_FILE + " row 4, column 2 (name): the text is not valid UTF-8"},
        // A multi-line text above keeps the row number on the spreadsheet's row, not the text line.
        {"row after a multi-line cell",
         CHARA_HEADER + "1,\"Two\nLines\"" + PIP.substr(5) + "x" + KUMA.substr(1),
         CHARA_FILE + " row 3, column 1 (id): \"x\" is not a whole number"},
    };
    for (const auto& c : cases) EXPECT_EQ(ErrorOf(c.text), c.message) << c.label;
}

// In the first text the header is cut to "id,nam" and row 2 has an unclosed quote, so the header
// has to be checked before the rows are read.
TEST(MasterTableLoaderTest, TheFirstProblemInFileOrderIsTheOneReported) {
    // A bad header wins over a broken row further down, and row 3 wins over row 4.
    EXPECT_EQ(ErrorOf("id,nam" + CHARA_HEADER.substr(7) + "1,\"open\n"),
              CHARA_FILE + " row 1, column 2 (name): the header says \"nam\"");
    // Rows 3 and 4 both have a bad id; loading stops at the first, so "y" is never mentioned.
    EXPECT_EQ(ErrorOf(CHARA_HEADER + PIP + "x" + KUMA.substr(1) + "y" + KUMA.substr(1)),
              CHARA_FILE + " row 3, column 1 (id): \"x\" is not a whole number");
}

// The extra cell is cut to its first 40 characters, ending at "in fu", with an ellipsis after
// them. Row and column are also available as numbers, so callers need not take them from the
// message.
TEST(MasterTableLoaderTest, ErrorCarriesRowAndColumnAndLongCellsAreShortened) {
    try {
        MasterTableLoader::Parse<FieldMaster>(
            "id,name,resourceName\n1,A,Field/A\n2,B,Field/B,"
            "this cell is far too long to print in full\n",
            "f.csv");
        // Leaving the test at once is fine here, since nothing needs to be put back.
        FAIL() << "loaded without error";
    } catch (const MasterDataError& e) {
        EXPECT_EQ(e.Row(), 3);
        EXPECT_EQ(e.Column(), 4);
        EXPECT_STREQ(e.what(),
                     "f.csv row 3, column 4: extra field \"this cell is far too long to print in fu…\"; the "
                     "table has 3 columns");
    }
}

// Only the field table is written to the temporary folder. Loading it first shows that the new
// root is in use, so the error that follows comes from the absent character table and not from a
// wrong path.
TEST(MasterTableLoaderTest, MissingFileIsAnErrorNamingIt) {
    // The asset root is shared by the whole process, so it is saved here and restored at the end
    // for the tests that follow.
    const std::string savedRoot = eng::AssetPaths::Root();
    const auto dir = std::filesystem::temp_directory_path() / "skirmora_master_loader_test";
    // The root takes the place of the "assets" folder, so tables go directly into "master" below
    // it. The error message still names the usual assets path, not the temporary one.
    std::filesystem::create_directories(dir / "master");
    // The stream is a temporary that closes at the end of this statement, so the file is fully
    // written before it is loaded.
    std::ofstream(dir / "master" / "FieldMaster.csv") << "id,name,resourceName\n7,Tiny,Field/Tiny\n";
    eng::AssetPaths::SetRoot(dir.string());

    EXPECT_EQ(FieldMaster::LoadFromAssets().param.at(0).ResourceName(), "Field/Tiny");
    try {
        CharaMaster::LoadFromAssets();
        // Records the failure without leaving the test, so the root is still restored and the
        // folder removed below.
        ADD_FAILURE() << "loaded without error";
    } catch (const MasterDataError& e) {
        EXPECT_STREQ(e.what(), "cannot read assets/master/CharaMaster.csv");
    }

    eng::AssetPaths::SetRoot(savedRoot);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace Skirmora

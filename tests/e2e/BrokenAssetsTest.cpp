// A copy of the shipped assets with one file broken: the game refuses to start and names the place.
#include <gmock/gmock.h>

#include <filesystem>
#include <string>

#include "support/RunGame.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using testing_support::ReadWhole;

namespace {

// One row of the suite: a single edit to a single file, and the text the error must then hold. The
// line and column numbers in `mentions` follow the layout of the shipped file, so reformatting an
// asset means updating its row.
struct Break {
    const char* name;
    const char* file;  // below assets/
    // Only the first occurrence is changed, so the place named in `mentions` must be that of the
    // first match.
    const char* find;  // replaced once by `replace`
    const char* replace;
    const char* mentions;  // the file and place the one error line must name
};

// Test names carry the case name, not a dump of its bytes.
void PrintTo(const Break& b, std::ostream* os) { *os << b.name; }

class BrokenAssetsTest : public testing::TestWithParam<Break> {};

TEST_P(BrokenAssetsTest, StartFailsNamingTheFileAndThePlace) {
    const Break& b = GetParam();
    const testing_support::TempDir dir("skirmora-broken");
    const fs::path assets = fs::path(dir.path()) / "assets";
    // The whole tree is copied so that the shipped assets stay untouched and the one edit is the
    // only difference from them.
    fs::copy(fs::path(SKIRMORA_SOURCE_DIR) / "assets", assets, fs::copy_options::recursive);
    std::string text = ReadWhole((assets / b.file).string());
    const size_t at = text.find(b.find);
    // Stops the test when an asset was edited and the row no longer fits it; without a match,
    // replace would throw on npos.
    ASSERT_NE(at, std::string::npos) << b.file << " no longer holds " << b.find;
    // The length removed is that of `find`, so the new text may be longer or shorter: "tiles" with
    // its quotes is 7 characters and becomes 9 with the bracket.
    text.replace(at, std::string(b.find).size(), b.replace);
    dir.Write(std::string("assets/") + b.file, text);

    const auto run = testing_support::RunGame({"--headless", "--bot", "--matches", "1", "--seed", "1",
                                               "--assets", assets.string(), "--data-dir", dir.File("data")});
    // A broken asset ends the game with 1, apart from the 2 that a bad argument or script gives.
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_THAT(run.err, testing::HasSubstr(b.mentions));
}

// The rows go from faults inside one file to faults between files. 1e400 is valid JSON syntax but
// beyond a double, which ends near 1.8e308. "AI/Nope" and "Bullet/Kumo" leave their files readable
// and fail only when the address is looked up. For the catalog row, the message names the file the
// catalog points to, not the edited catalog.
INSTANTIATE_TEST_SUITE_P(
    EachKind, BrokenAssetsTest,
    testing::Values(
        Break{"FieldType", "fields/Grand.json", "\"x\": -12.0", "\"x\": \"left\"",
              "assets/fields/Grand.json line 11, column 9: asset \"Field/Grand\": /tiles/0/x: expected a "
              "number"},
        Break{"FieldSyntax", "fields/Cross.json", "\"tiles\"", "\"tiles\" [",
              "assets/fields/Cross.json: asset \"Field/Cross\": parse error at line 8, column 10"},
        Break{"ModelType", "chara/Pip.json", "\"rim\": 0.3", "\"rim\": [0.3]",
              "assets/chara/Pip.json line 6, column 11: asset \"Chara/Pip\": /materials/body/rim"},
        Break{"BulletTooLarge", "bullet/Pip.json", "\"lifeTime\": 10", "\"lifeTime\": 1e400",
              "assets/bullet/Pip.json: asset \"Bullet/Pip\": line 3, column 15 (/lifeTime): the number 1e400 "
              "is out of range"},
        Break{"EnemyMissingTree", "enemy/Weak.json", "\"AI/Weak\"", "\"AI/Nope\"",
              "assets/enemy/Weak.json: \"tree\" names no asset at address \"AI/Nope\""},
        Break{"TreeUnknownNode", "ai/Normal.json", "\"EnemyDeadDecorator\"", "\"EnemyDeadDecoratr\"",
              "assets/ai/Normal.json line 7, column 7: asset \"AI/Normal\""},
        Break{"CatalogMissingFile", "catalog.json", "\"fields/Ring.json\"", "\"fields/Rung.json\"",
              "assets/fields/Rung.json: cannot read the file of asset \"Field/Ring\""},
        // Themes are checked by their headers at start-up: the length still bounds the loop.
        Break{"ThemeLoopPastTheEnd", "sound/bgm/PipTheme.json", "\"endLength\": 24.0", "\"endLength\": 240.0",
              "assets/sound/bgm/PipTheme.json: asset \"Chara/PipTheme\": introLength/endLength: the loop "
              "section must lie inside the clip"},
        Break{"ThemeMissingClip", "sound/bgm/PipTheme.json", "PipTheme.ogg", "PipThem.ogg",
              "sound/bgm/PipThem.ogg: System error"},
        Break{"TableAddress", "master/CharaMaster.csv", "Bullet/Kuma", "Bullet/Kumo",
              "assets/master/CharaMaster.csv row 3, column 4 (bulletResourceName): no asset at address "
              "\"Bullet/Kumo\""}));

}  // namespace

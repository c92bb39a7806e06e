// A copy of the shipped assets with one file broken: the game refuses to start and names the place.
#include <gmock/gmock.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

struct GameRun {
    int code;
    std::string err;
};

GameRun RunGame(const std::string& args) {
    const std::string cmd = std::string(SKIRMORA_BINARY_DIR) + "/skirmora " + args + " 2>&1 >/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    const int status = pclose(p);
    return {WEXITSTATUS(status), out};
}

std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

struct Break {
    const char* name;
    const char* file;  // below assets/
    const char* find;  // replaced once by `replace`
    const char* replace;
    const char* mentions;  // the file and place the one error line must name
};

// Test names carry the case name, not a dump of its bytes.
void PrintTo(const Break& b, std::ostream* os) { *os << b.name; }

class BrokenAssetsTest : public testing::TestWithParam<Break> {};

TEST_P(BrokenAssetsTest, StartFailsNamingTheFileAndThePlace) {
    const Break& b = GetParam();
    const fs::path dir =
        fs::temp_directory_path() / ("skirmora-broken-" + std::to_string(::getpid()) + b.name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::copy(fs::path(SKIRMORA_SOURCE_DIR) / "assets", dir / "assets", fs::copy_options::recursive);
    const fs::path target = dir / "assets" / b.file;
    std::string text = Read(target);
    const size_t at = text.find(b.find);
    ASSERT_NE(at, std::string::npos) << b.file << " no longer holds " << b.find;
    text.replace(at, std::string(b.find).size(), b.replace);
    std::ofstream(target, std::ios::binary | std::ios::trunc) << text;

    const GameRun run = RunGame("--headless --bot --matches 1 --seed 1 --assets " +
                                (dir / "assets").string() + " --data-dir " + (dir / "data").string());
    EXPECT_EQ(run.code, 1) << run.err;
    EXPECT_THAT(run.err, testing::HasSubstr(b.mentions));
    fs::remove_all(dir);
}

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
        Break{"TableAddress", "master/CharaMaster.csv", "Bullet/Kuma", "Bullet/Kumo",
              "assets/master/CharaMaster.csv row 3, column 4 (bulletResourceName): no asset at address "
              "\"Bullet/Kumo\""}));

}  // namespace

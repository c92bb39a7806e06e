// The executable end to end: boot, fade, main game; identical traces for the same seed.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {
std::string RunGame(const std::string& args, int* exitCode = nullptr) {
    const std::string cmd = std::string(SKIRMORA_BINARY_DIR) + "/skirmora " + args + " 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    const int status = pclose(p);
    if (exitCode) *exitCode = WEXITSTATUS(status);
    return out;
}

std::string TempDir(const std::string& name) {
    auto dir =
        std::filesystem::temp_directory_path() / ("skirmora-e2e-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}
}  // namespace

TEST(BootFlow, ScriptedTapSkipsTheBootAndTheSameSeedGivesTheSameTrace) {
    const std::string dir = TempDir("boot");
    std::ofstream(dir + "/tap.jsonl") << R"({"at":0.5,"click":"BootScene/SkipButton"})"
                                      << "\n";
    const std::string args = "--headless --seconds 3 --seed 7 --trace - --data-dir " + dir +
                             "/data --script " + dir + "/tap.jsonl";
    int code = -1;
    const std::string first = RunGame(args, &code);
    EXPECT_EQ(code, 0);
    const auto start = first.find(R"("event":"scene_change","phase":"start","scene":"MainGame")");
    const auto fade = first.find(R"("event":"fade","state":"FadeOut")");
    const auto loaded = first.find(R"("event":"scene_loaded","scene":"MainGame")");
    const auto in = first.find(R"("event":"fade","state":"FadeIn")");
    ASSERT_NE(start, std::string::npos) << first;
    EXPECT_LT(start, fade);
    EXPECT_LT(fade, loaded);
    EXPECT_LT(loaded, in);
    EXPECT_NE(first.find(R"({"t":0.5)"), std::string::npos) << "the tap leads on at once";
    EXPECT_EQ(RunGame(args), first);
}

TEST(BootFlow, BadScriptLineAndUnknownPathStopWithExitCodeTwo) {
    const std::string dir = TempDir("bad");
    std::ofstream(dir + "/bad.jsonl") << R"({"at":1,"click":"A"})"
                                      << "\n"
                                      << "not json\n";
    std::ofstream(dir + "/path.jsonl") << R"({"at":0.2,"click":"BootScene/Nope"})"
                                       << "\n";
    int code = 0;
    RunGame("--headless --seconds 1 --data-dir " + dir + " --script " + dir + "/bad.jsonl", &code);
    EXPECT_EQ(code, 2);
    code = 0;
    RunGame("--headless --seconds 1 --data-dir " + dir + " --script " + dir + "/path.jsonl", &code);
    EXPECT_EQ(code, 2);
    code = 0;
    RunGame("--frobnicate", &code);
    EXPECT_EQ(code, 2);
    code = -1;
    RunGame("--help", &code);
    EXPECT_EQ(code, 0);
}

// A field address the field table does not know is a bad argument, named in the message; a known one plays.
TEST(BootFlow, UnknownFieldStopsWithExitCodeTwoNamingIt) {
    const std::string dir = TempDir("field");
    const std::string cmd = std::string(SKIRMORA_BINARY_DIR) +
                            "/skirmora --headless --frames 5 --field Field/Nope --data-dir " + dir + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    EXPECT_EQ(WEXITSTATUS(pclose(p)), 2);
    EXPECT_NE(out.find("\"Field/Nope\""), std::string::npos) << out;
    int code = -1;
    RunGame("--headless --frames 5 --field Field/Ring --data-dir " + dir, &code);
    EXPECT_EQ(code, 0);
}

TEST(BootFlow, DumpTreeListsPathsAndLabelTexts) {
    const std::string dir = TempDir("tree");
    const std::string out = RunGame("--headless --frames 5 --dump-tree --data-dir " + dir);
    EXPECT_NE(out.find("BootScene/SkipButton [active]"), std::string::npos) << out;
    EXPECT_NE(out.find("\"SKIRMORA\""), std::string::npos);
}

// The script's debug action end to end: options called by member name, their saves in the profile, and
// bad debug lines stopping the run with exit code 2.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {
std::string RunGame(const std::string& args, int* exitCode) {
    const std::string cmd = std::string(SKIRMORA_BINARY_DIR) + "/skirmora " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    *exitCode = WEXITSTATUS(pclose(p));
    return out;
}

class DebugScript : public ::testing::Test {
protected:
    void SetUp() override {
        dir = (std::filesystem::temp_directory_path() / ("skirmora-e2e-debug-" + std::to_string(::getpid())))
                  .string();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string Script(const std::string& name, const std::vector<std::string>& lines) {
        const std::string path = dir + "/" + name;
        std::ofstream out(path);
        for (const auto& l : lines) out << l << "\n";
        return path;
    }
    std::string dir;
};
}  // namespace

TEST_F(DebugScript, CoinAndPlayCountOptionsReachTheSavedProfile) {
    const std::string script =
        Script("data.jsonl", {R"({"at":0.5,"debug":"SetCoinMax"})", R"({"at":0.6,"debug":"SetPlayCountMax"})",
                              R"({"at":0.7,"debug":"TimeScale","value":0.5})",
                              R"({"at":0.8,"debug":"ShowDebugReadouts","value":true})"});
    int code = -1;
    const std::string trace = RunGame(
        "--headless --seconds 1.5 --seed 2 --trace - --data-dir " + dir + "/data --script " + script, &code);
    ASSERT_EQ(code, 0) << trace;
    EXPECT_NE(trace.find(R"({"t":0.5,"frame":15,"event":"debug","option":"SetCoinMax"})"), std::string::npos);
    EXPECT_NE(trace.find(R"("event":"debug","option":"TimeScale","value":0.5})"), std::string::npos);
    const std::string profile = RunGame("--print-profile --data-dir " + dir + "/data", &code);
    ASSERT_EQ(code, 0) << profile;
    EXPECT_NE(profile.find(R"("coin": 99999)"), std::string::npos) << profile;
    EXPECT_NE(profile.find(R"("playCount": 99999)"), std::string::npos) << profile;
}

TEST_F(DebugScript, ResetGameStartsTheSceneChangeAtItsTime) {
    const std::string script = Script("reset.jsonl", {R"({"at":0.4,"debug":"ResetGame"})"});
    int code = -1;
    const std::string trace = RunGame(
        "--headless --seconds 1 --seed 2 --trace - --data-dir " + dir + "/data --script " + script, &code);
    ASSERT_EQ(code, 0) << trace;
    EXPECT_NE(trace.find(R"({"t":0.4,"frame":12,"event":"debug","option":"ResetGame"})"
                         "\n"
                         R"({"t":0.4,"frame":12,"event":"scene_change","phase":"start","scene":"MainGame"})"),
              std::string::npos)
        << trace;
}

TEST_F(DebugScript, BadDebugLinesStopWithExitCodeTwoNamingTheProblem) {
    struct Case {
        const char* line;
        const char* message;
    };
    const Case cases[] = {
        {R"({"at":0.2,"debug":"SetCoinMaximum"})", R"(line 1: no debug option "SetCoinMaximum")"},
        {R"({"at":0.2,"debug":"SetCoinMax","value":3})", R"("SetCoinMax" is an action and takes no value)"},
        {R"({"at":0.2,"debug":"TimeScale"})", R"("TimeScale" needs a numeric "value")"},
        {R"({"at":0.2,"debug":"ShowDebugReadouts","value":1})", R"(needs a "value" of true or false)"},
        {R"({"at":0.2,"debug":7})", R"("debug" must name a debug option)"},
        {R"({"at":0.2,"debug":"TimeScale","value":"fast"})",
         R"(a debug "value" must be a number or true/false)"},
    };
    for (const Case& c : cases) {
        const std::string script = Script("bad.jsonl", {c.line});
        int code = -1;
        const std::string out =
            RunGame("--headless --seconds 1 --data-dir " + dir + "/data --script " + script, &code);
        EXPECT_EQ(code, 2) << c.line;
        EXPECT_NE(out.find(c.message), std::string::npos) << c.line << "\n" << out;
    }
}

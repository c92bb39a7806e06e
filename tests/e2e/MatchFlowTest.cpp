// A whole scripted run: boot, title, a typed name, start, cue, result, next, a second title; then the
// profile.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {
std::string RunSkirmora(const std::string& args) {
    const std::string cmd = std::string(SKIRMORA_BINARY_DIR) + "/skirmora " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    pclose(p);
    return out;
}
}  // namespace

TEST(MatchFlow, TypedNameStartResultNextAndTheProfileKeepsTheMatch) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("skirmora-e2e-match-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string script = (dir / "s.jsonl").string(), trace = (dir / "t.jsonl").string();
    std::ofstream(script) << R"({"at":5.0,"type":"MainGameUi/Title/NameInputField","text":"Aki"})"
                             "\n"
                          << R"({"at":5.5,"click":"MainGameUi/Title/StartButton"})"
                             "\n"
                          << R"({"at":62.0,"click":"MainGameUi/Result/Main/NextButton"})"
                             "\n";
    const std::string data = " --data-dir " + (dir / "data").string();
    // The player stands still: the match ends by the clock at the latest (45 s after the cue), and the
    // result screen offers next 3 s later.
    RunSkirmora("--headless --seconds 66 --seed 3 --trace " + trace + " --script " + script + data);
    std::ifstream in(trace);
    const std::string t((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto start = t.find(R"({"id":1,"name":"Aki","player":true}])");
    const auto end = t.find(R"("event":"match_end")");
    const auto result = t.find(R"("event":"result","rank":)");
    const auto next = t.find(R"("action":"next_shown")");
    const auto secondTitle = t.rfind(R"("event":"ui","group":"Title")");
    ASSERT_NE(start, std::string::npos) << t;
    EXPECT_LT(start, end);
    EXPECT_LT(end, result);
    EXPECT_LT(result, next);
    EXPECT_NE(secondTitle, std::string::npos);
    EXPECT_LT(next, secondTitle);

    // The profile keeps the name, the play and the coins the rank paid.
    const auto resultLine = t.substr(result, t.find('\n', result) - result);
    const auto coinsAt = resultLine.find(R"("coins":)") + 8;
    const std::string coins = resultLine.substr(coinsAt, resultLine.find(',', coinsAt) - coinsAt);
    const std::string profile = RunSkirmora("--headless --frames 1 --print-profile" + data);
    EXPECT_NE(profile.find(R"("playerName": "Aki")"), std::string::npos) << profile;
    EXPECT_NE(profile.find(R"("playCount": 1)"), std::string::npos);
    EXPECT_NE(profile.find(R"("coin": )" + coins + ","), std::string::npos) << resultLine;
    std::filesystem::remove_all(dir);
}

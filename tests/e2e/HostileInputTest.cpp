// The executable given folders, files and a second instance it cannot use: it refuses at once with the
// cause, never hangs, and never plays on while losing what it saves.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "engine/core/base/Log.h"
#include "engine/core/storage/PreferencesStore.h"

namespace fs = std::filesystem;

namespace {

struct GameRun {
    int code = -1;
    std::string out;  // standard output and standard error, in order
};

// A hang is cut after 60 s and shows as exit code 124.
GameRun RunGame(const std::string& args) {
    const std::string cmd =
        "timeout 60 " + std::string(SKIRMORA_BINARY_DIR) + "/skirmora " + args + " 2>&1 </dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    GameRun run;
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, p)) run.out.append(buf, n);
    const int status = pclose(p);
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

class HostileInput : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/skirmora-hostile-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string dir;
};

TEST_F(HostileInput, ADataFolderThatCannotBeSavedToStopsTheStartWithTheCause) {
    std::ofstream(dir + "/afile") << "x";
    const struct {
        std::string folder;
        const char* cause;
    } cases[] = {
        {dir + "/afile", "Not a directory"},
        {"/dev/null", "Not a directory"},
        {dir + "/" + std::string(300, 'n'), "File name too long"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        const GameRun play = RunGame("--headless --frames 5 --data-dir " + c.folder);
        EXPECT_EQ(play.code, 1);
        EXPECT_EQ(Count(play.out, "\n"), 1u) << play.out;
        EXPECT_NE(play.out.find(c.folder + ": " + c.cause), std::string::npos) << play.out;

        const GameRun print = RunGame("--print-profile --data-dir " + c.folder);
        EXPECT_EQ(print.code, 1);
        EXPECT_NE(print.out.find(c.cause), std::string::npos) << print.out;
        EXPECT_EQ(print.out.find("No saved profile"), std::string::npos) << print.out;
    }
}

TEST_F(HostileInput, ASecondGameOnTheSameFolderIsRefusedAndTheFirstKeepsItsProgress) {
    eng::Log::SetQuiet(true);
    {
        eng::PreferencesStore first;  // stands for a game already running on the folder
        ASSERT_EQ(first.Open(dir), eng::PreferencesStore::OpenResult::Missing);
        const GameRun second = RunGame("--headless --bot --matches 1 --seed 3 --data-dir " + dir);
        EXPECT_EQ(second.code, 1);
        EXPECT_NE(second.out.find("is in use by another running game"), std::string::npos) << second.out;
        EXPECT_EQ(Count(second.out, "\n"), 1u) << second.out;
        first.Set("k", "first");
        EXPECT_TRUE(first.Save());
    }
    eng::Log::SetQuiet(false);
    const GameRun alone = RunGame("--headless --bot --matches 1 --seed 3 --data-dir " + dir);
    EXPECT_EQ(alone.code, 0) << alone.out;
}

TEST_F(HostileInput, SpecialFilesNeverHangTheGame) {
    ASSERT_EQ(mkfifo((dir + "/script.fifo").c_str(), 0600), 0);
    const GameRun fifoScript =
        RunGame("--headless --frames 5 --data-dir " + dir + "/data --script " + dir + "/script.fifo");
    EXPECT_EQ(fifoScript.code, 2);
    EXPECT_NE(fifoScript.out.find("is a FIFO"), std::string::npos) << fifoScript.out;
    const GameRun folderScript = RunGame("--headless --frames 5 --data-dir " + dir + "/data --script " + dir);
    EXPECT_EQ(folderScript.code, 2);
    EXPECT_NE(folderScript.out.find("is a folder"), std::string::npos) << folderScript.out;

    // A FIFO in the store's place is moved aside and the game plays and saves on.
    fs::create_directories(dir + "/fifo-data");
    ASSERT_EQ(mkfifo((dir + "/fifo-data/preferences.json").c_str(), 0600), 0);
    const GameRun play = RunGame("--headless --bot --matches 1 --seed 3 --data-dir " + dir + "/fifo-data");
    EXPECT_EQ(play.code, 0) << play.out;
    EXPECT_NE(play.out.find("is a FIFO, not a regular file; moved it aside"), std::string::npos) << play.out;
    EXPECT_TRUE(fs::is_regular_file(dir + "/fifo-data/preferences.json"));
}

// A real profile whose player value lost one bit: reported by --print-profile and at start, and the file as
// it was is still there after the next match saved over the record.
TEST_F(HostileInput, ADamagedRecordIsReportedAndKeptWhenTheNextMatchSaves) {
    const std::string data = dir + "/data";
    ASSERT_EQ(RunGame("--headless --bot --matches 2 --seed 5 --data-dir " + data).code, 0);
    const fs::path file = data + "/preferences.json";
    std::stringstream text;
    text << std::ifstream(file).rdbuf();
    auto profile = nlohmann::json::parse(text.str());
    std::string value = profile["PlayerPrefsKeyPlayerInfo"];
    value[20] = value[20] == 'A' ? 'B' : 'A';
    profile["PlayerPrefsKeyPlayerInfo"] = value;
    std::ofstream(file) << profile.dump(1, '\t');
    std::stringstream damaged;
    damaged << std::ifstream(file).rdbuf();

    const GameRun print = RunGame("--print-profile --data-dir " + data);
    EXPECT_EQ(print.code, 1) << print.out;
    EXPECT_NE(print.out.find("PlayerPrefsKeyPlayerInfo (unreadable"), std::string::npos) << print.out;

    const GameRun play = RunGame("--headless --bot --matches 1 --seed 5 --data-dir " + data);
    EXPECT_EQ(play.code, 0) << play.out;
    EXPECT_NE(play.out.find("the stored record PlayerPrefsKeyPlayerInfo cannot be read"), std::string::npos)
        << play.out;
    int kept = 0;
    for (const auto& entry : fs::directory_iterator(data)) {
        if (entry.path().filename().string().rfind("preferences.json.damaged-record-", 0) != 0) continue;
        ++kept;
        std::stringstream copy;
        copy << std::ifstream(entry.path()).rdbuf();
        EXPECT_EQ(copy.str(), damaged.str());
    }
    EXPECT_EQ(kept, 1);
}

TEST_F(HostileInput, ATraceThatCannotBeWrittenIsReportedOnceAndFailsTheRun) {
    const GameRun full = RunGame("--headless --seconds 3 --data-dir " + dir + " --trace /dev/full");
    EXPECT_EQ(full.code, 1);
    EXPECT_EQ(Count(full.out, "cannot write the trace to /dev/full: No space left on device"), 1u)
        << full.out;

    const GameRun fine = RunGame("--headless --seconds 3 --data-dir " + dir + " --trace " + dir + "/t.jsonl");
    EXPECT_EQ(fine.code, 0) << fine.out;
    EXPECT_GT(fs::file_size(dir + "/t.jsonl"), 0u);
}

TEST_F(HostileInput, ABadScriptLineIsNamedWithItsRealProblem) {
    std::ofstream(dir + "/big.jsonl") << "{\"at\":1e400,\"quit\":true}\n";
    std::ofstream(dir + "/utf8.jsonl") << "{\"at\":1,\"quit\":true}\n{\"at\":2,\"snapshot\":\"\xff\"}\n";
    const GameRun big =
        RunGame("--headless --frames 5 --data-dir " + dir + "/data --script " + dir + "/big.jsonl");
    EXPECT_EQ(big.code, 2);
    EXPECT_NE(big.out.find("big.jsonl line 1: not valid JSON: "), std::string::npos) << big.out;
    EXPECT_NE(big.out.find("number overflow"), std::string::npos) << big.out;
    const GameRun utf8 =
        RunGame("--headless --frames 5 --data-dir " + dir + "/data --script " + dir + "/utf8.jsonl");
    EXPECT_EQ(utf8.code, 2);
    EXPECT_NE(utf8.out.find("utf8.jsonl line 2: invalid UTF-8 at byte 21"), std::string::npos) << utf8.out;
}

}  // namespace

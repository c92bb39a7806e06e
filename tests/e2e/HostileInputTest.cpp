// The executable given folders, files and a second instance it cannot use: it refuses at once with the
// cause, never hangs, and never plays on while losing what it saves.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/base/Log.h"
#include "engine/core/storage/PreferencesStore.h"
#include "support/RunGame.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using testing_support::GameRun;
using testing_support::ReadWhole;
using testing_support::TempDir;

namespace {

// A run that would block (on a FIFO) kills this test process with SIGALRM rather than hanging the suite.
GameRun RunGame(const std::vector<std::string>& args) {
    // The timer belongs to this process and covers the whole child run. It has to be cancelled
    // with alarm(0) afterwards, or it would go off in the middle of a later test. The call is
    // qualified because this wrapper has the same name as the runner it wraps.
    alarm(60);
    GameRun run = testing_support::RunGame(args);
    alarm(0);
    return run;
}

// Each search restarts one character after the last hit, so overlapping hits count too: "aa" is
// found twice in "aaa". Counting newlines this way is how the tests below check that a refusal is
// a single line.
std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST(HostileInput, ADataFolderThatCannotBeSavedToStopsTheStartWithTheCause) {
    TempDir dir("skirmora-hostile");
    const std::string notAFolder = dir.Write("afile", "x");
    const struct {
        std::string folder;
        const char* cause;
    } cases[] = {
        {notAFolder, "Not a directory"},
        {"/dev/null", "Not a directory"},
        {dir.File(std::string(300, 'n')), "File name too long"},
    };
    // Both modes are tried on each folder. Playing gives the cause on standard error, printing the
    // profile gives it on standard output, and both exit with 1.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        const GameRun play = RunGame({"--headless", "--frames", "5", "--data-dir", c.folder});
        EXPECT_EQ(play.exitCode, 1);
        EXPECT_EQ(Count(play.err, "\n"), 1u) << play.err;
        EXPECT_NE(play.err.find(c.folder + ": " + c.cause), std::string::npos) << play.err;

        const GameRun print = RunGame({"--print-profile", "--data-dir", c.folder});
        EXPECT_EQ(print.exitCode, 1);
        EXPECT_NE(print.out.find(c.cause), std::string::npos) << print.out;
        // A folder that cannot be used must not be reported as one that is merely empty.
        EXPECT_EQ(print.out.find("No saved profile"), std::string::npos) << print.out;
    }
    EXPECT_EQ(ReadWhole(notAFolder), "x");
}

TEST(HostileInput, ASecondGameOnTheSameFolderIsRefusedAndTheFirstKeepsItsProgress) {
    TempDir dir("skirmora-hostile");
    const std::vector<std::string> match{"--headless", "--bot", "--matches",  "1",
                                         "--seed",     "3",     "--data-dir", dir.path()};
    eng::Log::SetQuiet(true);
    {
        // The store has its own block because it must be destroyed, and the folder released with
        // it, before the last run below. Opening gives Missing since nothing has been saved in the
        // fresh folder yet.
        eng::PreferencesStore first;  // stands for a game already running on the folder
        ASSERT_EQ(first.Open(dir.path()), eng::PreferencesStore::OpenResult::Missing);
        const GameRun second = RunGame(match);
        EXPECT_EQ(second.exitCode, 1);
        EXPECT_NE(second.err.find("is in use by another running game"), std::string::npos) << second.err;
        EXPECT_EQ(Count(second.err, "\n"), 1u) << second.err;
        first.Set("k", "first");
        EXPECT_TRUE(first.Save());
    }
    eng::Log::SetQuiet(false);
    // The arguments are those of the refused run, so success here shows that the open store was
    // what stood in the way.
    const GameRun alone = RunGame(match);
    EXPECT_EQ(alone.exitCode, 0) << alone.err;
}

TEST(HostileInput, SpecialFilesNeverHangTheGame) {
    TempDir dir("skirmora-hostile");
    // Opening a FIFO for reading normally blocks until something opens it for writing, and nothing
    // here does. A game that simply opened the script would wait until the alarm ends the test.
    const std::string fifo = dir.File("script.fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const GameRun fifoScript =
        RunGame({"--headless", "--frames", "5", "--data-dir", dir.File("data"), "--script", fifo});
    EXPECT_EQ(fifoScript.exitCode, 2);
    EXPECT_NE(fifoScript.err.find("is a FIFO"), std::string::npos) << fifoScript.err;
    const GameRun folderScript =
        RunGame({"--headless", "--frames", "5", "--data-dir", dir.File("data"), "--script", dir.path()});
    EXPECT_EQ(folderScript.exitCode, 2);
    EXPECT_NE(folderScript.err.find("is a folder"), std::string::npos) << folderScript.err;

    // A FIFO in the store's place is moved aside and the game plays and saves on.
    const std::string data = dir.File("fifo-data");
    // The FIFO must be in place before the first run on this folder, so the test creates the
    // folder itself.
    fs::create_directories(data);
    ASSERT_EQ(mkfifo((data + "/preferences.json").c_str(), 0600), 0);
    const GameRun play =
        RunGame({"--headless", "--bot", "--matches", "1", "--seed", "3", "--data-dir", data});
    EXPECT_EQ(play.exitCode, 0) << play.err;
    EXPECT_NE(play.err.find("is a FIFO, not a regular file; moved it aside"), std::string::npos) << play.err;
    EXPECT_TRUE(fs::is_regular_file(data + "/preferences.json"));
}

// A real profile whose player value lost one bit: reported by --print-profile and at start, and the file as
// it was is still there after the next match saved over the record.
TEST(HostileInput, ADamagedRecordIsReportedAndKeptWhenTheNextMatchSaves) {
    TempDir dir("skirmora-hostile");
    const std::string data = dir.File("data");
    const std::vector<std::string> match{"--headless", "--bot", "--matches",  "1",
                                         "--seed",     "5",     "--data-dir", data};
    ASSERT_EQ(RunGame(match).exitCode, 0);
    const std::string file = data + "/preferences.json";
    auto profile = nlohmann::json::parse(ReadWhole(file));
    std::string value = profile["PlayerPrefsKeyPlayerInfo"];
    // The new character differs from the old one in either case: an A becomes B, anything else
    // becomes A. The JSON around it stays valid, so this one record is damaged and not the whole
    // file.
    value[20] = value[20] == 'A' ? 'B' : 'A';
    profile["PlayerPrefsKeyPlayerInfo"] = value;
    dir.Write("data/preferences.json", profile.dump(1, '\t'));
    // Read back from disk so that the later comparison uses the exact bytes the game found.
    const std::string damaged = ReadWhole(file);

    const GameRun print = RunGame({"--print-profile", "--data-dir", data});
    EXPECT_EQ(print.exitCode, 1) << print.out;
    EXPECT_NE(print.out.find("PlayerPrefsKeyPlayerInfo (unreadable"), std::string::npos) << print.out;

    // The damage that makes printing exit with 1 does not stop a match: the game reports the
    // record, plays and exits with 0.
    const GameRun play = RunGame(match);
    EXPECT_EQ(play.exitCode, 0) << play.err;
    EXPECT_NE(play.err.find("the stored record PlayerPrefsKeyPlayerInfo cannot be read"), std::string::npos)
        << play.err;
    int kept = 0;
    for (const auto& entry : fs::directory_iterator(data)) {
        if (entry.path().filename().string().rfind("preferences.json.damaged-record-", 0) != 0) continue;
        ++kept;
        EXPECT_EQ(ReadWhole(entry.path().string()), damaged);
    }
    // No copy would mean the damaged bytes were lost to the save, and a second one that the same
    // damage was set aside twice.
    EXPECT_EQ(kept, 1);
}

// Through the shell, since the shared runner reads the trace file back, and /dev/full reads without end.
TEST(HostileInput, ATraceThatCannotBeWrittenIsReportedOnceAndFailsTheRun) {
    TempDir dir("skirmora-hostile");
    const std::string run =
        testing_support::GameBinary() + " --headless --seconds 2 --data-dir " + dir.File("data");
    const struct {
        std::string redirect;
        const char* said;
    } cases[] = {
        {" --trace /dev/full", "cannot write the trace to /dev/full: No space left on device"},
        {" --trace - >/dev/full", "cannot write the trace to standard output: No space left on device"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.redirect);
        // Standard error goes to its own file, which the shell empties for each case, so the
        // message can be read even when standard output is the full device. The status is the
        // shell's, which passes on the game's exit code.
        const int status = std::system((run + c.redirect + " 2>" + dir.File("err")).c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 1);
        const std::string err = ReadWhole(dir.File("err"));
        EXPECT_EQ(Count(err, c.said), 1u) << err;
    }
    const GameRun fine = RunGame({"--headless", "--seconds", "2", "--data-dir", dir.File("data")});
    EXPECT_EQ(fine.exitCode, 0) << fine.err;
    EXPECT_FALSE(fine.events.empty());
}

TEST(HostileInput, ABadScriptLineIsNamedWithItsRealProblem) {
    TempDir dir("skirmora-hostile");
    const struct {
        std::string text;
        std::vector<std::string> said;
    } cases[] = {
        {"{\"at\":1e400,\"quit\":true}\n", {"big.jsonl line 1: not valid JSON: ", "number overflow"}},
        {"{\"at\":1,\"quit\":true}\n{\"at\":2,\"snapshot\":\"\xff\"}\n",
         {"big.jsonl line 2: invalid UTF-8 at byte 21"}},
    };
    for (const auto& c : cases) {
        const std::string script = dir.Write("big.jsonl", c.text);
        const GameRun run =
            RunGame({"--headless", "--frames", "5", "--data-dir", dir.File("data"), "--script", script});
        EXPECT_EQ(run.exitCode, 2);
        for (const auto& part : c.said) EXPECT_NE(run.err.find(part), std::string::npos) << run.err;
    }
}

}  // namespace

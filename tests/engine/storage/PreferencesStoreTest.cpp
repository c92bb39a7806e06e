// Preferences store: memory until Save, damaged files moved aside, failed or interrupted saves keep the old
// file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/base/Log.h"
#include "engine/core/base/Trace.h"
#include "engine/core/storage/PreferencesStore.h"

namespace fs = std::filesystem;
using eng::PreferencesStore;
using SaveStep = PreferencesStore::SaveStep;

namespace {

// Runs a key-value store against real files in a temporary folder and checks what it reports, what
// it logs and traces, and what is left on disk. The fixture gives each test a new folder, a
// cleared log and a list of parsed trace events. Saves are broken at a chosen step through a hook,
// which either returns an error number or ends a forked process. A store opened for writing holds
// its folder, so the tests read the file back through a read-only open while that store is still
// alive.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The unnamed stream closes at the end of the statement, so the bytes are handed over before the
// caller opens a store on the file. Existing content is replaced.
void WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Directory order is unspecified, so the names are sorted to compare with a fixed list. Subfolders
// are listed by name but not entered.
std::vector<std::string> FilesIn(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class PreferencesStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/prefs-test-XXXXXX";
        // mkdtemp writes the final name into the array, so it cannot be a string literal. A failed
        // assertion here makes gtest skip the test body.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        eng::Log::SetQuiet(true);
        // The log is shared by the whole process, and tests count its error lines exactly, so
        // lines from earlier tests must go.
        eng::Log::Clear();
        eng::Trace::SetSink(
            [this](const std::string& line) { trace.push_back(nlohmann::json::parse(line)); });
    }
    void TearDown() override {
        // The sink holds a pointer to this fixture and has to be removed before the fixture is
        // destroyed.
        eng::Trace::SetSink(nullptr);
        eng::Log::SetQuiet(false);
        fs::remove_all(dir);
    }

    // A store file holding {"k": value}, written through the store itself.
    void SaveOld(const std::string& value) {
        // This store is gone when the helper returns, which lets go of the folder so that the test
        // can open it for writing.
        PreferencesStore store;
        store.Open(dir);
        store.Set("k", value);
        ASSERT_TRUE(store.Save());
    }

    // Read-only, so it also works while a store under test holds the folder.
    std::string Reopened(const std::string& key) {
        PreferencesStore store;
        EXPECT_EQ(store.OpenReadOnly(dir), PreferencesStore::OpenResult::Loaded);
        return store.Get(key, "<none>");
    }

    std::string dir;
    std::vector<nlohmann::json> trace;
};

TEST_F(PreferencesStoreTest, ChangesStayInMemoryUntilSaveThenReadBack) {
    PreferencesStore store;
    EXPECT_EQ(store.Open(dir), PreferencesStore::OpenResult::Missing);
    store.Set("a", "1");
    store.Set("b", "2");
    store.Set("a", "3");
    store.Delete("b");
    EXPECT_TRUE(store.Has("a"));
    EXPECT_FALSE(store.Has("b"));
    EXPECT_EQ(store.Get("b", "fallback"), "fallback");
    // Neither Open nor the changes above have created the file; the first Save does.
    EXPECT_FALSE(fs::exists(store.FilePath()));

    ASSERT_TRUE(store.Save());
    EXPECT_EQ(Reopened("a"), "3");
    EXPECT_EQ(Reopened("b"), "<none>");

    store.DeleteAll();
    EXPECT_FALSE(store.Has("a"));
    EXPECT_EQ(Reopened("a"), "3") << "DeleteAll must not reach the file before Save";
    ASSERT_TRUE(store.Save());
    // A saved empty store loads as a file with no values, which is a different result from
    // Missing.
    PreferencesStore emptied;
    EXPECT_EQ(emptied.OpenReadOnly(dir), PreferencesStore::OpenResult::Loaded);
    EXPECT_TRUE(emptied.Values().empty());
    EXPECT_EQ(FilesIn(dir), std::vector<std::string>{PreferencesStore::FILE_NAME});
}

TEST_F(PreferencesStoreTest, OpenCreatesAMissingDataFolder) {
    const std::string nested = dir + "/a/b";
    PreferencesStore store;
    EXPECT_EQ(store.Open(nested), PreferencesStore::OpenResult::Missing);
    store.Set("k", "v");
    EXPECT_TRUE(store.Save());
    EXPECT_TRUE(fs::is_regular_file(nested + "/" + PreferencesStore::FILE_NAME));
}

TEST_F(PreferencesStoreTest, DamagedFileIsMovedAsideNeverDeleted) {
    // In order: JSON cut short, an array where an object is needed, a value that is not a string,
    // an empty file, and bytes that are not JSON.
    const std::vector<std::string> damaged = {"{\"k\": \"v\"", "[\"k\"]", "{\"k\":1}", "", "\x01\x02garbage"};
    const fs::path file = fs::path(dir) / PreferencesStore::FILE_NAME;
    for (std::size_t i = 0; i < damaged.size(); ++i) {
        SCOPED_TRACE("damaged content #" + std::to_string(i));
        WriteFile(file, damaged[i]);
        eng::Log::Clear();
        trace.clear();

        PreferencesStore store;
        EXPECT_EQ(store.Open(dir), PreferencesStore::OpenResult::Damaged);
        EXPECT_TRUE(store.Values().empty());
        EXPECT_FALSE(fs::exists(file));

        ASSERT_EQ(eng::Log::ErrorLines().size(), 1u);
        // The log line gives the full path, while the trace event below carries only a bare file
        // name.
        EXPECT_NE(eng::Log::ErrorLines()[0].find(file.string()), std::string::npos);
        ASSERT_EQ(trace.size(), 1u);
        EXPECT_EQ(trace[0]["event"], "prefs_corrupt");
        const std::string aside = trace[0]["file"];
        EXPECT_EQ(aside.find('/'), std::string::npos) << "the trace carries the name only";
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        EXPECT_EQ(aside.rfind(std::string(PreferencesStore::FILE_NAME) + ".corrupt-", 0), 0u);
        EXPECT_EQ(ReadFile(fs::path(dir) / aside), damaged[i]);

        // The game goes on: the next save writes a fresh file beside the kept one.
        store.Set("k", "fresh");
        EXPECT_TRUE(store.Save());
        EXPECT_EQ(Reopened("k"), "fresh");
        // Removes the fresh file, so that after the loop the folder holds just the moved-aside
        // ones, one for each round.
        fs::remove(file);
    }
    // Every damaged file is still there, even those moved aside within the same second.
    EXPECT_EQ(FilesIn(dir).size(), damaged.size());
}

// Whatever sits in the file's place, Open neither blocks nor reads without bound, says what it found, and
// keeps the thing itself (the link, not what it points at) under the moved-aside name.
TEST_F(PreferencesStoreTest, SpecialFilesAreMovedAsideWithoutBeingRead) {
    const fs::path file = fs::path(dir) / PreferencesStore::FILE_NAME;
    // Each case makes one thing in the file's place and gives the words the error line must
    // contain. The oversized file is well-formed JSON, with 8 bytes of wrapping around
    // MAX_FILE_BYTES letters, so its size is the only reason to refuse it.
    const struct {
        const char* name;
        std::function<void()> make;
        const char* said;
    } cases[] = {
        {"FIFO", [&] { ASSERT_EQ(mkfifo(file.c_str(), 0600), 0); }, "is a FIFO"},
        {"link to /dev/zero", [&] { fs::create_symlink("/dev/zero", file); }, "is a character device"},
        {"link to /dev/urandom", [&] { fs::create_symlink("/dev/urandom", file); }, "is a character device"},
        {"link loop", [&] { fs::create_symlink(file, file); }, "Too many levels of symbolic links"},
        {"folder", [&] { fs::create_directory(file); }, "is a folder"},
        {"far too large",
         [&] { WriteFile(file, "{\"k\":\"" + std::string(PreferencesStore::MAX_FILE_BYTES, 'v') + "\"}"); },
         "is larger than"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.make();
        // symlink_status looks at the link itself. The plain status call would follow it and
        // report the device instead, or fail on the loop.
        const auto before = fs::symlink_status(file).type();
        eng::Log::Clear();
        trace.clear();
        alarm(10);  // a blocking open fails the test instead of hanging it
        PreferencesStore store;
        EXPECT_EQ(store.Open(dir), PreferencesStore::OpenResult::Damaged);
        // Cancels the pending alarm, which would otherwise end the whole test process during a
        // later case.
        alarm(0);
        ASSERT_EQ(eng::Log::ErrorLines().size(), 1u);
        EXPECT_NE(eng::Log::ErrorLines()[0].find(c.said), std::string::npos) << eng::Log::ErrorLines()[0];
        ASSERT_EQ(trace.size(), 1u);
        const fs::path aside = fs::path(dir) / trace[0]["file"].get<std::string>();
        EXPECT_EQ(fs::symlink_status(aside).type(), before) << "the same kind of thing, kept";

        store.Set("k", "fresh");
        EXPECT_TRUE(store.Save());
        EXPECT_EQ(Reopened("k"), "fresh");
        fs::remove(file);
        // The kept thing may be a folder, which remove_all can delete. Given a link, it deletes
        // the link and leaves the target alone.
        fs::remove_all(aside);
    }
}

TEST_F(PreferencesStoreTest, AFolderThatCannotTakeTheStoreIsRefusedWithTheCause) {
    WriteFile(dir + "/afile", "x");
    // Three cases meet something that is not a folder, either as the last part of the path or in
    // the middle of it. The last uses a name of 300 characters, beyond the usual limit of 255 for
    // one path part.
    const struct {
        std::string folder;
        const char* cause;
    } cases[] = {
        {dir + "/afile", "Not a directory"},
        {dir + "/afile/below", "Not a directory"},
        {"/dev/null", "Not a directory"},
        {dir + "/" + std::string(300, 'n'), "File name too long"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        eng::Log::Clear();
        PreferencesStore store;
        EXPECT_EQ(store.Open(c.folder), PreferencesStore::OpenResult::NoFolder);
        EXPECT_EQ(store.Problem(), c.cause);
        ASSERT_EQ(eng::Log::ErrorLines().size(), 1u);
        EXPECT_NE(eng::Log::ErrorLines()[0].find(c.folder + ": " + c.cause), std::string::npos)
            << eng::Log::ErrorLines()[0];
        // A store without a folder still takes values in memory; it is Save that reports the
        // failure.
        store.Set("k", "v");
        EXPECT_FALSE(store.Save());
    }
    EXPECT_EQ(ReadFile(dir + "/afile"), "x");
}

// One game per data folder: a second store is refused until the first lets go, and a save never touches a
// temporary file it did not make.
TEST_F(PreferencesStoreTest, TheFolderIsHeldByOneStoreAtATime) {
    PreferencesStore first;
    ASSERT_EQ(first.Open(dir), PreferencesStore::OpenResult::Missing);
    first.Set("k", "first");
    ASSERT_TRUE(first.Save());

    eng::Log::Clear();
    PreferencesStore second;
    // Both stores live in the same process, so the hold has to work between store objects and not
    // just between processes.
    EXPECT_EQ(second.Open(dir), PreferencesStore::OpenResult::InUse);
    ASSERT_EQ(eng::Log::ErrorLines().size(), 1u);
    EXPECT_NE(eng::Log::ErrorLines()[0].find("in use by another running game"), std::string::npos);
    EXPECT_TRUE(second.Values().empty()) << "nothing is read from a folder that is not held";
    second.Set("k", "second");
    EXPECT_FALSE(second.Save());
    EXPECT_EQ(Reopened("k"), "first");

    // Another writer's temporary file, under the name every save once used.
    WriteFile(dir + "/preferences.json.tmp", "someone else's");
    // The first store still holds the folder and saves with the foreign file beside it. That file
    // goes only later, when the second store opens the folder.
    first.Set("k", "again");
    EXPECT_TRUE(first.Save());
    EXPECT_EQ(ReadFile(dir + "/preferences.json.tmp"), "someone else's");
    EXPECT_EQ(Reopened("k"), "again");

    // Opening another folder gives up the first one without destroying the store. It also creates
    // the "elsewhere" folder seen in the listing below.
    first.Open(dir + "/elsewhere");
    EXPECT_EQ(second.Open(dir), PreferencesStore::OpenResult::Loaded) << "reopening elsewhere lets go";
    EXPECT_EQ(second.Get("k"), "again");
    EXPECT_EQ(FilesIn(dir), (std::vector<std::string>{"elsewhere", PreferencesStore::FILE_NAME}))
        << "a stale temporary file is cleared by the store that holds the folder";
}

TEST_F(PreferencesStoreTest, ReadOnlyOpenLeavesTheFolderAsItIs) {
    const fs::path file = fs::path(dir) / PreferencesStore::FILE_NAME;
    WriteFile(file, "not json");
    PreferencesStore store;
    // A read-only open reports the damage but moves nothing aside, so the file keeps its name and
    // bytes and no trace event is sent.
    EXPECT_EQ(store.OpenReadOnly(dir), PreferencesStore::OpenResult::Damaged);
    EXPECT_EQ(ReadFile(file), "not json");
    store.Set("k", "v");
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(ReadFile(file), "not json");
    EXPECT_TRUE(trace.empty());

    PreferencesStore missing;
    // Unlike Open, the read-only form does not create a missing folder.
    EXPECT_EQ(missing.OpenReadOnly(dir + "/nowhere"), PreferencesStore::OpenResult::Missing);
    EXPECT_FALSE(fs::exists(dir + "/nowhere"));
}

TEST_F(PreferencesStoreTest, FailedSaveAtEachStepKeepsThePreviousFile) {
    // The steps stand in the order a save takes them. Up to and including the rename a failure
    // leaves "old" under the real name; after it the file already holds "new", though Save still
    // returns false.
    const struct {
        SaveStep step;
        int error;
        const char* expectedOnDisk;
    } cases[] = {
        {SaveStep::OpenTemp, EROFS, "old"},
        {SaveStep::Write, ENOSPC, "old"},
        {SaveStep::SyncFile, EIO, "old"},
        {SaveStep::Close, EIO, "old"},
        {SaveStep::Rename, EACCES, "old"},
        // The rename already happened: the new file is in place but its durability is not promised.
        {SaveStep::SyncFolder, EIO, "new"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("failing step " + std::to_string(static_cast<int>(c.step)));
        // Puts "old" back, since the previous round ended with "new" on disk. It has to come
        // before the store below opens and holds the folder.
        SaveOld("old");
        eng::Log::Clear();

        PreferencesStore store;
        store.Open(dir);
        store.Set("k", "new");
        // The hook is asked at each step: 0 lets the step go on, and an error number makes it fail
        // as if the system had returned that error.
        store.SetFaultHook([&](SaveStep step) { return step == c.step ? c.error : 0; });
        EXPECT_FALSE(store.Save());
        ASSERT_EQ(eng::Log::ErrorLines().size(), 1u);
        EXPECT_NE(eng::Log::ErrorLines()[0].find(store.FilePath()), std::string::npos);
        EXPECT_NE(eng::Log::ErrorLines()[0].find(std::strerror(c.error)), std::string::npos);
        EXPECT_EQ(store.Get("k"), "new") << "the game keeps running on its memory copy";
        EXPECT_EQ(Reopened("k"), c.expectedOnDisk);
        EXPECT_EQ(FilesIn(dir), std::vector<std::string>{PreferencesStore::FILE_NAME}) << "no temporary left";

        // With the hook gone the same store saves again, so a failed save leaves it neither closed
        // nor without its changed value.
        store.SetFaultHook(nullptr);
        EXPECT_TRUE(store.Save());
        EXPECT_EQ(Reopened("k"), "new");
    }
}

TEST_F(PreferencesStoreTest, ProcessDyingBeforeEachStepLeavesOldOrNewWhole) {
    const struct {
        SaveStep step;
        const char* expectedOnDisk;
    } cases[] = {
        {SaveStep::OpenTemp, "old"}, {SaveStep::Write, "old"},  {SaveStep::SyncFile, "old"},
        {SaveStep::Close, "old"},    {SaveStep::Rename, "old"}, {SaveStep::SyncFolder, "new"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("dying before step " + std::to_string(static_cast<int>(c.step)));
        SaveOld("old");
        pid_t child = fork();
        ASSERT_GE(child, 0);
        // The child must leave through _exit. Returning would run the rest of the test and the
        // fixture's cleanup in a second process, and destructors could tidy away what a sudden
        // death leaves behind.
        if (child == 0) {
            PreferencesStore store;
            store.Open(dir);
            store.Set("k", "new");
            store.SetFaultHook([&](SaveStep step) {
                // The hook runs before its step, so dying at Rename still leaves "old" while dying
                // at SyncFolder leaves "new".
                if (step == c.step) _exit(7);
                return 0;
            });
            store.Save();
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        // 7 shows that the child died at the chosen step. A 0 would mean that Save finished
        // without reaching it, and the checks below would prove nothing.
        ASSERT_EQ(WEXITSTATUS(status), 7);
        EXPECT_EQ(Reopened("k"), c.expectedOnDisk);
        // Needs the full Open, because the read-only one above leaves leftovers alone. The store
        // goes out of scope with the round, so the next SaveOld can take the folder.
        PreferencesStore next;
        EXPECT_EQ(next.Open(dir), PreferencesStore::OpenResult::Loaded);
        EXPECT_EQ(FilesIn(dir), std::vector<std::string>{PreferencesStore::FILE_NAME})
            << "the dead save's temporary file is cleared at the next open";
    }
}

TEST_F(PreferencesStoreTest, SaveReportsRealWriteErrors) {
    // This store was never opened, so it has no folder to save to.
    PreferencesStore never;
    EXPECT_FALSE(never.Save());

    PreferencesStore store;
    store.Open(dir + "/sub");
    store.Set("k", "v");
    // Takes the folder away after Open, so the save fails through the file system itself and not
    // through the hook.
    fs::remove_all(dir + "/sub");
    eng::Log::Clear();
    EXPECT_FALSE(store.Save());
    ASSERT_EQ(eng::Log::ErrorLines().size(), 1u);
    EXPECT_NE(eng::Log::ErrorLines()[0].find(dir + "/sub/" + PreferencesStore::FILE_NAME), std::string::npos);
    EXPECT_EQ(store.Get("k"), "v");
}

TEST_F(PreferencesStoreTest, DefaultDataFolderFollowsXdgThenHome) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const char* oldHome = std::getenv("HOME");
    // Copies the text, because the setenv calls below may invalidate the pointers getenv returned.
    const std::string savedXdg = oldXdg ? oldXdg : "";
    const std::string savedHome = oldHome ? oldHome : "";

    setenv("XDG_DATA_HOME", (dir + "/xdg").c_str(), 1);
    setenv("HOME", (dir + "/home").c_str(), 1);
    EXPECT_EQ(PreferencesStore::DefaultDataDir(), dir + "/xdg/skirmora");
    EXPECT_TRUE(fs::is_directory(dir + "/xdg/skirmora"));

    // A relative XDG_DATA_HOME is not a usable base.
    setenv("XDG_DATA_HOME", "relative/path", 1);
    // The relative value is passed over and the folder is built under HOME, the same result as
    // with the variable unset.
    EXPECT_EQ(PreferencesStore::DefaultDataDir(), dir + "/home/.local/share/skirmora");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(PreferencesStore::DefaultDataDir(), dir + "/home/.local/share/skirmora");
    EXPECT_TRUE(fs::is_directory(dir + "/home/.local/share/skirmora"));

    // If the variable was not set at the start, the unsetenv above has already restored that
    // state.
    if (oldXdg) setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    if (oldHome) setenv("HOME", savedHome.c_str(), 1);
}

}  // namespace

// Kills a process that saves in a loop with SIGKILL at random moments; the store must always open whole.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <thread>

#include "engine/core/base/Log.h"
#include "engine/core/base/Random.h"
#include "engine/core/storage/PreferencesStore.h"

namespace fs = std::filesystem;
using eng::PreferencesStore;

namespace {

// Large enough that a kill often lands while the file is being written or flushed.
const std::string PADDING(256 * 1024, 'x');

[[noreturn]] void SaveForever(const std::string& dir) {
    PreferencesStore store;
    store.Open(dir);
    for (long round = 1;; ++round) {
        const std::string n = std::to_string(round);
        // Three keys that always change together: a torn or mixed file would show them apart.
        store.Set("a", n);
        store.Set("b", n);
        store.Set("padding", PADDING + n);
        store.Set("c", n);
        store.Save();
    }
}

TEST(PreferencesStoreKillTest, StoreAlwaysOpensAfterSigkillDuringSaves) {
    const char* env = std::getenv("SKIRMORA_KILL_ROUNDS");
    const int rounds = env ? std::atoi(env) : 60;
    char pattern[] = "/tmp/prefs-kill-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string dir = pattern;
    eng::Log::SetQuiet(true);
    eng::Random::Seed(20240601);

    long lastSeen = 0;
    int progressed = 0;
    for (int i = 0; i < rounds; ++i) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) SaveForever(dir);
        std::this_thread::sleep_for(std::chrono::microseconds(eng::Random::Range(0, 40000)));
        ASSERT_EQ(kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));

        eng::Log::Clear();
        PreferencesStore store;
        const auto result = store.Open(dir);
        ASSERT_NE(result, PreferencesStore::OpenResult::Damaged) << "round " << i;
        ASSERT_NE(result, PreferencesStore::OpenResult::Unreadable) << "round " << i;
        ASSERT_TRUE(eng::Log::ErrorLines().empty()) << eng::Log::ErrorLines()[0];
        if (result == PreferencesStore::OpenResult::Missing) continue;  // killed before its first save
        const std::string n = store.Get("a");
        ASSERT_EQ(store.Get("b"), n) << "round " << i;
        ASSERT_EQ(store.Get("c"), n) << "round " << i;
        ASSERT_EQ(store.Get("padding"), PADDING + n) << "round " << i;
        if (std::stol(n) != lastSeen) ++progressed;
        lastSeen = std::stol(n);
    }
    for (const auto& entry : fs::directory_iterator(dir)) {
        EXPECT_EQ(entry.path().filename(), PreferencesStore::FILE_NAME) << "nothing was moved aside";
    }
    std::cout << "[ kill check ] " << rounds
              << " SIGKILLs, store opened whole every time, saved value changed " << progressed << " times\n";
    eng::Log::SetQuiet(false);
    fs::remove_all(dir);
}

}  // namespace

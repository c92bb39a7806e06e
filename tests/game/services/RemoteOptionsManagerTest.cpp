// The remote flag and where it came from: the remote file for "hoge", else the copy kept from the last
// good fetch, else the defaults, which leave the flag as it was.
#include <filesystem>
#include <fstream>

#include "services/RemoteOptionsManager.h"
#include "support/ServicesFixture.h"

using namespace Skirmora;

TEST_F(ServicesFixture, RemoteFlagComesFromTheFileThenTheKeptCopyThenDefaults) {
    struct Step {
        const char* remoteFile;  // nullptr: no file
        bool dropKeptCopy;
        const char* origin;
        bool isDummy;
    };
    const Step steps[] = {
        {nullptr, false, "default", false},
        {R"({"other": {"IsDummy": true}})", false, "default", false},  // nothing for this environment
        {R"({"hoge": {"IsDummy": true}})", false, "remote", true},
        {nullptr, false, "cached", true},
        {"{ broken", false, "cached", true},
        {R"({"hoge": {}})", false, "remote", false},  // the key missing reads as false
        {nullptr, true, "default", false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.remoteFile ? s.remoteFile : "no file") + " -> " + s.origin);
        const auto file = std::filesystem::path(dir) / eng::RemoteConfigSdk::FILE_NAME;
        std::filesystem::remove(file);
        if (s.remoteFile) std::ofstream(file) << s.remoteFile;
        if (s.dropKeptCopy)
            std::filesystem::remove(std::filesystem::path(dir) / eng::RemoteConfigSdk::CACHE_NAME);
        trace.clear();
        // A fresh manager each time, as at a new start.
        eng::Loop::ResetForTests();
        RemoteOptionsManager* m = RemoteOptionsManager::Instance();
        m->Initialize();
        EXPECT_NE(Find(std::string("\"remote_config\",\"origin\":\"") + s.origin + "\""), "");
        EXPECT_EQ(m->IsDummy(), s.isDummy);
    }
}

// Script lines: each malformed line is refused with its number and its real problem; the file must be a
// regular file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/ScriptPlayer.h"
#include "support/TempDir.h"

namespace {

TEST(ScriptPlayerTest, NamesTheLineAndWhatIsWrongWithIt) {
    const struct {
        std::string line;
        const char* error;
    } cases[] = {
        {R"({"at":1e400,"quit":true})", "s line 2: not valid JSON: "},
        {R"({"at":1e400,"quit":true})", "number overflow"},
        {"{\"at\":1,\"type\":\"A\",\"text\":\"\xff\"}", "s line 2: invalid UTF-8 at byte 28"},
        {"{\"at\":1,\"type\":\"A\",\"text\":\"\xc3\"}", "invalid UTF-8 at byte 28"},
        {"{\"at\":1,\"type\":\"A\",\"text\":\"\xed\xa0\x80\"}", "invalid UTF-8 at byte 28"},  // a surrogate
        {"{\"at\":1,\"type\":\"A\",\"text\":\"\xc0\xaf\"}", "invalid UTF-8 at byte 28"},      // overlong
        {R"({"at":1,"quit":true)", "s line 2: not valid JSON: parse error"},
        {R"([1,2])", "s line 2: not a JSON object"},
        {R"({"at":-1,"quit":true})", "\"at\" must be a number of seconds"},
        {R"({"at":1,"quit":true,"click":"A"})", "needs exactly one of"},
        {"{\"at\":1,\"type\":\"A\",\"text\":\"" + std::string(app::ScriptPlayer::MAX_LINE_BYTES, 'a') + "\"}",
         "s line 2: longer than 65536 bytes"},
    };
    for (const auto& c : cases) {
        app::ScriptPlayer player;
        std::string error;
        EXPECT_FALSE(player.LoadText("{\"at\":0,\"snapshot\":true}\n" + c.line + "\n", "s", error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_EQ(error.find('\xff'), std::string::npos) << "the message itself stays valid text";
    }
    app::ScriptPlayer fine;
    std::string error;
    EXPECT_TRUE(
        fine.LoadText("{\"at\":1,\"type\":\"A\",\"text\":\"\xe3\x83\xAC\xf0\x9f\x98\x80\"}\n", "s", error))
        << error;
}

TEST(ScriptPlayerTest, OnlyARegularFileIsReadAsAScript) {
    testing_support::TempDir folder("skirmora-script");
    const std::string& dir = folder.path();
    ASSERT_EQ(mkfifo((dir + "/fifo").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", dir + "/zero");
    const struct {
        std::string file;
        const char* error;
    } cases[] = {
        {dir, "is a folder, not a regular file"},
        {dir + "/fifo", "is a FIFO, not a regular file"},
        {dir + "/zero", "is a character device, not a regular file"},
        {dir + "/missing", "No such file or directory"},
    };
    for (const auto& c : cases) {
        app::ScriptPlayer player;
        std::string error;
        alarm(10);  // a blocking open fails the test instead of hanging it
        EXPECT_FALSE(player.Load(c.file, error));
        alarm(0);
        EXPECT_EQ(error, "cannot read script " + c.file + ": " + c.error);
    }
}

}  // namespace

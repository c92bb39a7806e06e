// Script lines: each malformed line is refused with its number and its real problem; the file must be a
// regular file.
#include <gmock/gmock.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/ScriptPlayer.h"
#include "support/TempDir.h"

namespace {

TEST(ScriptPlayerTest, NamesTheLineAndWhatIsWrongWithIt) {
    // Bytes count from 1: the text before the bad byte, up to the quote that opens the value, is
    // 27 bytes long, hence byte 28. The last row puts MAX_LINE_BYTES letters inside the JSON, so
    // the whole line exceeds the limit.
    const struct {
        std::string line;
        const char* error;
    } cases[] = {
        {R"({"at":1e400,"quit":true})", "s line 2: not valid JSON: "},
        {R"({"at":1e400,"quit":true})", "the number 1e400 is out of range"},
        {"{\"at\":1,\"type\":\"A\",\"text\":\"\xff\"}", "s line 2: invalid UTF-8 at byte 28"},
        {"{\"at\":1,\"type\":\"A\",\"text\":\"\xc3\"}", "invalid UTF-8 at byte 28"},
        {"{\"at\":1,\"type\":\"A\",\"text\":\"\xed\xa0\x80\"}", "invalid UTF-8 at byte 28"},  // a surrogate
        {"{\"at\":1,\"type\":\"A\",\"text\":\"\xc0\xaf\"}", "invalid UTF-8 at byte 28"},      // overlong
        {R"({"at":1,"quit":true)", "s line 2: not valid JSON: parse error"},
        {R"([1,2])", "s line 2: not a JSON object"},
        {R"({"at":-1,"quit":true})", "\"at\" must be a number of seconds"},
        {R"({"at":1,"quit":true,"click":"A"})", "needs exactly one of"},
        {R"({"at":1,"stick":[0.5,0],"button":"A"})", "needs exactly one of"},
        {R"({"at":1,"stick":[1.5,0]})", "\"stick\" needs [x, y], each a number from -1 to 1"},
        {R"({"at":1,"stick":[0.5]})", "\"stick\" needs [x, y]"},
        {R"({"at":1,"stick":"right"})", "\"stick\" needs [x, y]"},
        {R"({"at":1,"button":"X"})", "\"button\" must be A or B"},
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
    // Three-byte and four-byte characters must pass, which shows that the UTF-8 check does not
    // simply refuse everything beyond ASCII.
    app::ScriptPlayer fine;
    std::string error;
    EXPECT_TRUE(
        fine.LoadText("{\"at\":1,\"type\":\"A\",\"text\":\"\xe3\x83\xAC\xf0\x9f\x98\x80\"}\n", "s", error))
        << error;
}

TEST(ScriptPlayerTest, OnlyARegularFileIsReadAsAScript) {
    testing_support::TempDir folder("skirmora-script");
    const std::string& dir = folder.path();
    // Opening a FIFO for reading normally waits for a writer, and none ever comes here.
    ASSERT_EQ(mkfifo((dir + "/fifo").c_str(), 0600), 0);
    // The link has to be followed for the message to name a character device; reading that device
    // would never reach an end.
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
        // Cancels the pending signal, which would otherwise end the whole test process during some
        // later case.
        alarm(0);
        EXPECT_EQ(error, "cannot read script " + c.file + ": " + c.error);
    }
}

TEST(ScriptPlayerTest, HostileLinesAreRefusedNamingTheLineAndTheProblem) {
    // 40,000 brackets stay under the 65536-byte line limit, so it is the nesting rule that refuses
    // the line and not the length rule.
    const std::string deep = std::string(20000, '[') + std::string(20000, ']');
    struct Case {
        std::string line;
        std::string message;
    };
    // Column 88 follows from the depth limit: 24 characters precede the array and the object is
    // level 1, so the 64th bracket, at column 24 + 64, opens level 65. In the last row the text
    // ends after 19 characters, and the error points one past them. The touch at 1e300 is valid
    // JSON and fits a double, but is far beyond a float's range.
    const Case cases[] = {
        // A well-formed action carrying a 20,000-deep array: keeping the line copied it recursively.
        {R"({"at":1,"quit":true,"x":)" + deep + "}",
         "s.jsonl line 2: not valid JSON: line 1, column 88 (/x/0/0"},
        {R"({"at":1,"quit":true,"x":)" + deep + "}", "nested deeper than 64 levels"},
        {R"({"at":1e400,"quit":true})",
         "s.jsonl line 2: not valid JSON: line 1, column 7 (/at): the number 1e400 is out of range"},
        {R"({"at":1,"touch":"down","x":1e300,"y":0})", "s.jsonl line 2: a touch needs numeric x and y"},
        {R"({"at":1,"quit":true)", "s.jsonl line 2: not valid JSON: parse error at line 1, column 20"},
    };
    for (const Case& c : cases) {
        // Rows share the same input or the same fault, so the expected message is what tells a
        // failing one apart.
        SCOPED_TRACE(c.message);
        app::ScriptPlayer player;
        std::string error;
        EXPECT_FALSE(player.LoadText("{\"at\":0,\"snapshot\":true}\n" + c.line + "\n", "s.jsonl", error));
        EXPECT_THAT(error, testing::HasSubstr(c.message));
    }
}

}  // namespace

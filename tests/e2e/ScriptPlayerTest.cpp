// Script lines a reader must refuse by name rather than crash on: nesting without end, numbers past a double.
#include <gmock/gmock.h>

#include "app/ScriptPlayer.h"

namespace {

TEST(ScriptPlayerTest, HostileLinesAreRefusedNamingTheLineAndTheProblem) {
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    struct Case {
        std::string line;
        std::string message;
    };
    const Case cases[] = {
        // A well-formed action carrying a 100,000-deep array: keeping the line copied it recursively.
        {R"({"at":1,"quit":true,"x":)" + deep + "}", "s.jsonl line 2: line 1, column 88 (/x/0/0"},
        {R"({"at":1,"quit":true,"x":)" + deep + "}", "nested deeper than 64 levels"},
        {R"({"at":1e400,"quit":true})",
         "s.jsonl line 2: line 1, column 7 (/at): the number 1e400 is out of range"},
        {R"({"at":1,"touch":"down","x":1e300,"y":0})", "s.jsonl line 2: a touch needs numeric x and y"},
        {R"({"at":1,"quit":true)", "s.jsonl line 2: parse error at line 1, column 20"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        app::ScriptPlayer player;
        std::string error;
        EXPECT_FALSE(player.LoadText("{\"at\":0,\"snapshot\":true}\n" + c.line + "\n", "s.jsonl", error));
        EXPECT_THAT(error, testing::HasSubstr(c.message));
    }
}

}  // namespace

// The bounded JSON reader: what it refuses, how it names the place, and that it never runs out of stack.
#include <gmock/gmock.h>

#include "engine/core/base/JsonReader.h"

using eng::JsonReader;
using testing::HasSubstr;

namespace {

std::string Nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST(JsonReaderTest, RefusesWhatTheParserWouldNotBoundOrPlace) {
    struct Case {
        std::string text;
        std::string message;
    };
    const Case cases[] = {
        {Nested(JsonReader::MAX_DEPTH + 1), "line 1, column 65 (/0/0/0"},
        // 100,000 levels in 200 KB: copying such a document recursively would exhaust the stack.
        {Nested(100000), "nested deeper than 64 levels"},
        {"{\"a\": [1, {\"b\": 1e400}]}", "line 1, column 17 (/a/1/b): the number 1e400 is out of range"},
        {"{\"a\":\n  -1E+999}", "line 2, column 3 (/a): the number -1E+999 is out of range"},
        {std::string("[") + std::string(400, '9') + "]", "(/0): the number 999"},
        // Syntax errors keep the parser's own place, without its error-code prefix.
        {"{\"a\": 1,\n \"b\": }", "parse error at line 2, column 7"},
        {"{\"a\": \"\xff\"}", "parse error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40));
        nlohmann::ordered_json out;
        std::string error;
        EXPECT_FALSE(JsonReader::TryParse(c.text, out, error));
        EXPECT_THAT(error, HasSubstr(c.message));
        EXPECT_EQ(error.find("[json.exception"), std::string::npos) << error;
        EXPECT_THROW(JsonReader::ParseUnordered(c.text), JsonReader::Error);
    }
}

TEST(JsonReaderTest, ReadsWhatRealFilesHold) {
    // Brackets, big and tiny numbers inside strings are text, not structure.
    const std::string text = Nested(JsonReader::MAX_DEPTH - 1)
                                 .insert(1, "{\"k\": \"[[[[ 1e999\", \"n\": [1e308, -2.5e-400, 12]},");
    nlohmann::ordered_json doc;
    std::string error;
    ASSERT_TRUE(JsonReader::TryParse(text, doc, error)) << error;
    EXPECT_EQ(doc[0]["k"], "[[[[ 1e999");
    EXPECT_EQ(doc[0]["n"][2], 12);
}

TEST(JsonReaderTest, LocatesAValueByItsPointer) {
    const std::string text =
        "{\n  \"tiles\": [\n    {\"size\": 1},\n    {\"size\": \"big\"}\n  ],\n  \"s\": \"x\"\n}";
    EXPECT_EQ(JsonReader::Locate(text, "/tiles/1/size"), "line 4, column 14");
    EXPECT_EQ(JsonReader::Locate(text, "/tiles/1"), "line 4, column 5");
    EXPECT_EQ(JsonReader::Locate(text, "/s"), "line 6, column 8");
    EXPECT_EQ(JsonReader::Locate(text, ""), "line 1, column 1");
    EXPECT_EQ(JsonReader::Locate(text, "/tiles/2"), "");
}

TEST(JsonReaderTest, FloatRefusesNumbersNoFloatHolds) {
    float v = 7.0f;
    EXPECT_FALSE(JsonReader::Float(nlohmann::json(1e300), v));
    EXPECT_FALSE(JsonReader::Float(nlohmann::json("1"), v));
    EXPECT_EQ(v, 7.0f);
    EXPECT_TRUE(JsonReader::Float(nlohmann::json(-3), v));
    EXPECT_EQ(v, -3.0f);
}

}  // namespace

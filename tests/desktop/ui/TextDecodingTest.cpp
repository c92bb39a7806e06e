// UTF-8 decoding of the text renderer: every width of character, and bad bytes that must not stall it.
#include <gtest/gtest.h>

#include "engine/desktop/ui/TextRenderer.h"

using namespace eng;

TEST(NextCodepoint, DecodesEveryLengthAndReplacesBrokenBytes) {
    struct Case {
        std::string text;
        std::vector<std::uint32_t> expected;
    } cases[] = {
        {"A", {0x41}},
        {"é", {0xE9}},
        {"あ亜", {0x3042, 0x4E9C}},
        {"\xF0\x9F\x98\x80", {0x1F600}},
        {"\xE3\x81", {0xFFFD, 0xFFFD}},  // cut short at the end
        {"\x80"
         "A",
         {0xFFFD, 0x41}},  // a stray continuation byte
        {"\xE3"
         "AB",
         {0xFFFD, 0x41, 0x42}},  // a lead byte without its continuation
    };
    for (const Case& c : cases) {
        std::vector<std::uint32_t> got;
        for (std::size_t i = 0; i < c.text.size();) got.push_back(NextCodepoint(c.text, i));
        EXPECT_EQ(got, c.expected) << c.text;
    }
}

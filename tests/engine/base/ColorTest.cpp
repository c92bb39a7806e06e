// Hex colour parsing: the two accepted forms and the shapes it refuses.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/base/Color.h"

namespace {

using eng::Color;

// Each pair of digits is one channel divided by 255: 80 is 128 and 40 is 64. With six digits alpha
// is 1, and letters may be in either case.
TEST(ColorTest, FromHexReadsOpaqueAndTranslucentForms) {
    struct Case {
        const char* text;
        Color expected;
    };
    for (const Case& c : {Case{"#FF8000", {1.0f, 128 / 255.0f, 0.0f, 1.0f}},
                          Case{"#2e9bff", {46 / 255.0f, 155 / 255.0f, 1.0f, 1.0f}},
                          Case{"#0000FF40", {0.0f, 0.0f, 1.0f, 64 / 255.0f}}}) {
        const std::optional<Color> color = Color::FromHex(c.text);
        // Stops here on a refusal, because reading an empty optional is undefined.
        ASSERT_TRUE(color.has_value()) << c.text;
        EXPECT_EQ(*color, c.expected) << c.text;
    }
}

// Covers no digits, a missing hash, four, seven and ten digits, and letters beyond F.
TEST(ColorTest, FromHexRefusesOtherShapes) {
    for (const char* text : {"", "#", "FF8000", "FF8000FF", "#FF80", "#FF8000F", "#GG0000", "#FF8000FF00"}) {
        EXPECT_FALSE(Color::FromHex(text).has_value()) << text;
    }
}

TEST(ColorTest, DefaultIsOpaqueWhite) { EXPECT_EQ(Color{}, Color::White()); }

}  // namespace

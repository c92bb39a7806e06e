// The command line: numbers are taken whole and within their range, paths never empty, each refusal named.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Options.h"

namespace {

// Argument lists are run through app::ParseOptions and both sides of its contract are checked:
// what it refuses and with which message, and which extreme values it still takes. Parse builds a
// fresh argv for each call and hands back the result flag, the options and the error together, so
// cases share no state. The refusal table pairs each bad list with a piece of the expected
// message. The accepting test then reads the parsed values back.
struct Parsed {
    bool ok = false;
    app::Options options;
    std::string error;
};

// The program's name goes in before any pointer is taken, since inserting moves the strings. The
// pointers in argv lead into args and end with this call. No null pointer closes argv, so the
// count is the only end the parser is given.
Parsed Parse(std::vector<std::string> args) {
    args.insert(args.begin(), "skirmora");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    Parsed p;
    p.ok = app::ParseOptions(static_cast<int>(argv.size()), argv.data(), p.options, p.error);
    return p;
}

TEST(OptionsTest, RefusesValuesThatAreNotWholeFiniteAndInRange) {
    // Several values sit just past a limit: 2147483648 is 2^31, 4294967297 is 2^32 + 1 and would
    // wrap to an acceptable 1 in 32 bits, and 18446744073709551616 is 2^64.
    const struct {
        std::vector<std::string> args;
        const char* error;
    } refused[] = {
        {{"--matches", "2147483648"},
         "--matches needs a whole number from 1 to 2147483647, not \"2147483648\""},
        {{"--matches", "4294967297"}, "--matches needs a whole number from 1 to 2147483647"},
        {{"--matches", "0"}, "--matches needs a whole number from 1"},
        {{"--matches", "+3"}, "--matches needs"},
        {{"--frames", "-1"}, "--frames needs a whole number from 0 to 2147483647"},
        {{"--frames", "9999999999"}, "--frames needs"},
        {{"--seed", "-1"}, "--seed needs a whole number"},
        {{"--seed", "18446744073709551616"}, "--seed needs"},
        {{"--seed", "1e3"}, "--seed needs"},
        {{"--seconds", "inf"}, "--seconds needs a number of seconds from 0 to 86400, not \"inf\""},
        {{"--seconds", "nan"}, "--seconds needs"},
        {{"--seconds", "1e308"}, "--seconds needs"},
        {{"--seconds", "1e400"}, "--seconds needs"},
        {{"--seconds", "86400.5"}, "--seconds needs"},
        {{"--seconds", "0x10"}, "not \"0x10\""},
        {{"--seconds", " 1"}, "not \" 1\""},
        {{"--seconds", "1 "}, "--seconds needs"},
        {{"--seconds", "-2"}, "--seconds needs"},
        {{"--seconds", ""}, "--seconds needs"},
        {{"--at", "1e9"}, "--at needs a number of seconds from 0 to 86400"},
        {{"--window", "100x100junk"}, "--window takes WIDTHxHEIGHT in pixels"},
        {{"--window", " 540x960"}, "--window takes"},
        {{"--window", "540x 960"}, "--window takes"},
        {{"--window", "99x800"}, "--window takes"},
        {{"--window", "540x9000"}, "--window takes"},
        {{"--safe-area", "+0,40,450,720"}, "--safe-area takes X,Y,W,H"},
        {{"--safe-area", "0, 40,450,720"}, "--safe-area takes"},
        {{"--safe-area", "0,40,450,99999999999"}, "--safe-area takes"},
        {{"--safe-area", "0,40,450,720,"}, "--safe-area takes"},
        {{"--data-dir", ""}, "option --data-dir needs a path, not an empty string"},
        {{"--assets", ""}, "option --assets needs a path"},
        {{"--script", ""}, "option --script needs a path"},
        {{"--trace", ""}, "option --trace needs a path"},
        {{"--screenshot", ""}, "option --screenshot needs a path"},
        {{"--field", ""}, "--field needs a field address"},
        {{"--seconds"}, "option --seconds needs a value"},
    };
    for (const auto& c : refused) {
        const Parsed p = Parse(c.args);
        // The last row holds an option without its value, so args[1] must not be read there.
        EXPECT_FALSE(p.ok) << c.args[0] << " " << (c.args.size() > 1 ? c.args[1] : "");
        EXPECT_NE(p.error.find(c.error), std::string::npos) << p.error;
    }
}

TEST(OptionsTest, AcceptsTheEdgesOfEachRange) {
    const Parsed p = Parse({"--matches", "2147483647", "--frames", "0", "--seed", "18446744073709551615",
                            "--seconds", "86400", "--at", ".5", "--at", "2.", "--window", "100x8192"});
    // Has to be an ASSERT: it leaves the test before the dereferences below meet values that were
    // not set.
    ASSERT_TRUE(p.ok) << p.error;
    EXPECT_EQ(*p.options.matches, 2147483647);
    EXPECT_EQ(*p.options.frames, 0);
    EXPECT_EQ(*p.options.seed, 18446744073709551615ULL);
    EXPECT_EQ(*p.options.seconds, 86400.0);
    // Repeating --at adds a time rather than replacing the last one, and a digit may be missing on
    // either side of the point.
    EXPECT_EQ(p.options.screenshotTimes, (std::vector<double>{0.5, 2.0}));
    EXPECT_EQ(p.options.windowWidth, 100);
    EXPECT_EQ(p.options.windowHeight, 8192);

    // An exponent is fine for seconds, 1.5e1 being 15, though --seed refuses 1e3.
    const Parsed small = Parse({"--seconds", "1.5e1", "--matches", "1"});
    ASSERT_TRUE(small.ok) << small.error;
    EXPECT_EQ(*small.options.seconds, 15.0);
}

}  // namespace

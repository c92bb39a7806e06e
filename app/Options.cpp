// Command-line parsing: every option is checked, a bad one is named in a one-line reason.
#include "Options.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

namespace app {
namespace {
// Turns the argument list into an Options struct, stopping at the first argument it can't accept.
// ParseOptions matches an argument by its full text, pulls the next one when the option takes a
// value, and hands numbers and sizes to the small parsers above it. Those report success alone;
// the wording of the error stays with the option. Numeric values land in locals first and reach
// the struct after the check. The screenshot default is settled after the loop, once the complete
// line has been seen.
constexpr double MAX_SECONDS = Options::MAX_SECONDS;
// Counts fit the game's int everywhere they are used.
constexpr long MAX_COUNT = std::numeric_limits<int>::max();

// The whole string must be the number: no blanks, no sign but a leading minus, no hex, no inf or nan.
bool ParseDouble(const std::string& s, double lo, double hi, double& v) {
    // from_chars would accept "-5", "inf" and "nan", so the first character must be a digit or a
    // dot. The cast keeps isdigit defined for bytes above 127, where a plain char may be negative.
    if (s.empty() || !(std::isdigit(static_cast<unsigned char>(s[0])) || s[0] == '.')) return false;
    // from_chars ignores the locale, so the decimal separator is a dot on any machine. The general
    // format also takes exponents: "1e3" gives 1000.
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
    // The end test refuses trailing text: "0x10" parses as 0 and stops at the x. The order
    // matters, since v may be unset until ec is known to be clear. A value outside lo … hi has
    // already been written to v when false comes back, so callers must not use v then.
    return ec == std::errc() && end == s.data() + s.size() && std::isfinite(v) && v >= lo && v <= hi;
}
// Decimal digits only, within lo … hi: "2147483648" for an int is refused, never wrapped.
template <class T>
bool ParseWhole(const std::string& s, T lo, T hi, T& v) {
    // An empty string needs its own test because all_of is true for an empty range. The digit test
    // also keeps out the leading minus that from_chars takes for signed types.
    if (s.empty() || !std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    // An overflow of T comes back in ec, not as a wrapped value. For the widest range, that of
    // --seed, this is what refuses 18446744073709551616, as no value of the type could exceed hi.
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && end == s.data() + s.size() && v >= lo && v <= hi;
}
// "WIDTHxHEIGHT", each side a whole number of pixels.
bool ParseWindow(const std::string& s, int& w, int& h) {
    // The split is at the first x, so in "450x800x2" the second side is "800x2" and fails the
    // digit test. "450x" leaves an empty second side, which is refused too.
    const size_t x = s.find('x');
    if (x == std::string::npos) return false;
    // The width is written before the height is checked, so on failure w may already have changed
    // while h has not.
    return ParseWhole(s.substr(0, x), 100, 8192, w) && ParseWhole(s.substr(x + 1), 100, 8192, h);
}
// "X,Y,W,H": four whole pixel counts, the size at least one pixel each way.
bool ParseSafeArea(const std::string& s, int& x, int& y, int& w, int& h) {
    // The order of the pointers is the order of the numbers in the text; the lower bound below
    // depends on it, with the first two allowed to be 0 and the last two at least 1.
    int* parts[] = {&x, &y, &w, &h};
    size_t from = 0;
    for (int i = 0; i < 4; ++i) {
        // The last part runs to the end of the string, so a fifth number stays inside it and its
        // comma fails the digit test. For "0,60,750,1200" the parts start at 0, 2, 5 and 9, and
        // the last ends at 13.
        const size_t comma = i < 3 ? s.find(',', from) : s.size();
        if (comma == std::string::npos) return false;
        // 1 << 16 is 65536, the largest value accepted for any of the four.
        if (!ParseWhole(s.substr(from, comma - from), i < 2 ? 0 : 1, 1 << 16, *parts[i])) return false;
        from = comma + 1;
    }
    return true;
}
}  // namespace

// The text is one string literal with static lifetime, so the caller must not free it. Its limits
// and defaults are typed by hand: a change to MAX_SECONDS, the window range or the default size
// has to be repeated here and in the error messages.
const char* Usage() {
    return "usage: skirmora [options]\n"
           "  --headless            run without a window on a virtual clock (1/30 s a frame)\n"
           "  --seconds S           stop after S seconds of game time (0 to 86400)\n"
           "  --frames N            stop after N frames (0 to 2147483647)\n"
           "  --seed N              seed of the game's random generator, 0 to 2^64-1 (default: from the "
           "clock)\n"
           "  --data-dir DIR        folder of the saved profile (default: $XDG_DATA_HOME/skirmora)\n"
           "  --lang ja|en          language of the texts (default: from the locale)\n"
           "  --script FILE         timed actions, one JSON object per line\n"
           "  --trace FILE|-        write game events as JSON lines (- for standard output)\n"
           "  --dump-tree           print the live object hierarchy at the end\n"
           "  --assets DIR          folder of the game's assets\n"
           "  --print-profile       print the saved profile as JSON and exit\n"
           "  --bot                 let the pilot play for the player\n"
           "  --matches N           stop after N result screens (1 to 2147483647)\n"
           "  --screenshot FILE     write a PNG of the window (with --at S, repeatable)\n"
           "  --at S                game time of a screenshot (0 to 86400)\n"
           "  --stats               print frame-time statistics at exit\n"
           "  --fixed-step          in the window, step game time by 1/30 s a frame as headless does\n"
           "  --window WxH          window size in pixels, each side 100 to 8192 (default 450x800)\n"
           "  --field ADDRESS       play every match on this field (e.g. Field/Grand)\n"
           "  --tap-effects         show a sparkle where a finger goes down\n"
           "  --safe-area X,Y,W,H   simulate a phone's safe area, in screen pixels from the bottom left\n"
           "  --enemy-level L       every enemy plays level L: Weak, Normal or Strong\n"
           "  --audio-out FILE.wav  write the run's mixed sound as 16-bit stereo WAV (48 kHz)\n"
           "  --ads FILE            how the ad networks fill and fail (default: ads.json in the data "
           "folder)\n"
           "  --no-analytics        record no analytics event in this run\n"
           "  --help                print this help\n";
}

// Starts at 1 because argv[0] is the program name. Fields set before a bad argument keep their new
// values, so `o` is half filled when false is returned. A repeated option overwrites the earlier
// value, except --at, which collects. --help does not end the loop: a bad argument after it still
// fails.
bool ParseOptions(int argc, char** argv, Options& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Advancing i here makes the loop's own ++i step past the value. The next argument is
        // taken whatever it looks like: "--trace --stats" names a file "--stats" and leaves
        // statistics off.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = "option " + a + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        // An empty path would quietly mean the default (for --data-dir, the player's real profile).
        auto path = [&](std::string& out) {
            if (!value(out)) return false;
            // The field has been overwritten by now, so the return value is what tells the caller
            // to stop.
            if (out.empty()) error = "option " + a + " needs a path, not an empty string";
            return !out.empty();
        };
        std::string v;
        if (a == "--headless")
            o.headless = true;
        else if (a == "--dump-tree")
            o.dumpTree = true;
        else if (a == "--print-profile")
            o.printProfile = true;
        else if (a == "--stats")
            o.stats = true;
        else if (a == "--fixed-step")
            o.fixedStep = true;
        else if (a == "--bot")
            o.bot = true;
        else if (a == "--no-analytics")
            o.noAnalytics = true;
        else if (a == "--ads") {
            if (!value(o.adsFile)) return false;
        } else if (a == "--tap-effects")
            o.tapEffects = true;
        else if (a == "--help" || a == "-h")
            o.help = true;
        else if (a == "--seconds") {
            double d;
            if (!value(v)) return false;
            // The comma operator stores the message first and then yields false, which lets error
            // and result share one statement; the other checks use the same form.
            if (!ParseDouble(v, 0, MAX_SECONDS, d))
                return error = "--seconds needs a number of seconds from 0 to 86400, not \"" + v + "\"",
                       false;
            // The field is an optional, so "--seconds 0" is a limit of zero and stays distinct
            // from no limit given.
            o.seconds = d;
        } else if (a == "--frames") {
            long n;
            if (!value(v)) return false;
            if (!ParseWhole(v, 0L, MAX_COUNT, n))
                return error = "--frames needs a whole number from 0 to 2147483647, not \"" + v + "\"", false;
            o.frames = n;
        } else if (a == "--seed") {
            unsigned long long n;
            if (!value(v)) return false;
            if (!ParseWhole(v, 0ULL, std::numeric_limits<unsigned long long>::max(), n))
                return error =
                           "--seed needs a whole number from 0 to 18446744073709551615, not \"" + v + "\"",
                       false;
            o.seed = n;
        } else if (a == "--matches") {
            long n;
            if (!value(v)) return false;
            if (!ParseWhole(v, 1L, MAX_COUNT, n))
                return error = "--matches needs a whole number from 1 to 2147483647, not \"" + v + "\"",
                       false;
            // The cast loses nothing: the value is at most MAX_COUNT, the largest int.
            o.matches = static_cast<int>(n);
        } else if (a == "--at") {
            double d;
            if (!value(v)) return false;
            if (!ParseDouble(v, 0, MAX_SECONDS, d))
                return error = "--at needs a number of seconds from 0 to 86400, not \"" + v + "\"", false;
            // Times are kept in command-line order, not sorted: "--at 3 --at 1" gives 3, then 1.
            o.screenshotTimes.push_back(d);
        } else if (a == "--lang") {
            if (!value(v)) return false;
            if (v != "ja" && v != "en") return error = "--lang takes ja or en, not \"" + v + "\"", false;
            o.lang = v;
        } else if (a == "--data-dir") {
            if (!path(o.dataDir)) return false;
        } else if (a == "--script") {
            if (!path(o.scriptFile)) return false;
        } else if (a == "--trace") {
            if (!path(o.traceFile)) return false;
        } else if (a == "--assets") {
            if (!path(o.assetsDir)) return false;
        } else if (a == "--window") {
            if (!value(v)) return false;
            // Locals keep the default 450x800 intact when one side is good and the other is not.
            int w = 0, h = 0;
            if (!ParseWindow(v, w, h))
                return error = "--window takes WIDTHxHEIGHT in pixels, like 540x960, not \"" + v + "\"",
                       false;
            o.windowWidth = w;
            o.windowHeight = h;
        } else if (a == "--audio-out") {
            if (!value(o.audioOut)) return false;
        } else if (a == "--field") {
            if (!value(o.field)) return false;
            if (o.field.empty()) return error = "--field needs a field address, not an empty string", false;
        } else if (a == "--safe-area") {
            if (!value(v)) return false;
            int x = 0, y = 0, w = 0, h = 0;
            if (!ParseSafeArea(v, x, y, w, h))
                return error = "--safe-area takes X,Y,W,H in screen pixels, like 0,60,750,1200, not \"" + v +
                               "\"",
                       false;
            // The vector gets exactly four entries here and is otherwise left empty, so readers
            // can test for empty and then index 0 to 3.
            o.safeArea = {x, y, w, h};
        } else if (a == "--enemy-level") {
            if (!value(v)) return false;
            if (v != "Weak" && v != "Normal" && v != "Strong")
                return error = "--enemy-level takes Weak, Normal or Strong, not \"" + v + "\"", false;
            o.enemyLevel = v;
        } else if (a == "--screenshot") {
            if (!path(o.screenshotFile)) return false;
        } else {
            // Stray words end up here as well, and so does "--seconds=5", because the name and its
            // value must be separate arguments.
            error = "unknown option \"" + a + "\"";
            return false;
        }
    }
    // This waits until the loop is over so that --at may come before or after --screenshot. A
    // screenshot without a time is taken at 0.5 s.
    if (!o.screenshotFile.empty() && o.screenshotTimes.empty()) o.screenshotTimes.push_back(0.5);
    return true;
}

}  // namespace app

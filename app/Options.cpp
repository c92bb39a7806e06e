// Command-line parsing: every option is checked, a bad one is named in a one-line reason.
#include "Options.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace app {
namespace {
bool ParseDouble(const std::string& s, double& v) {
    char* end = nullptr;
    errno = 0;
    v = std::strtod(s.c_str(), &end);
    return !s.empty() && end && *end == '\0' && errno == 0 && v >= 0;
}
bool ParseLong(const std::string& s, long long& v) {
    char* end = nullptr;
    errno = 0;
    v = std::strtoll(s.c_str(), &end, 10);
    return !s.empty() && end && *end == '\0' && errno == 0 && v >= 0;
}
}  // namespace

const char* Usage() {
    return "usage: skirmora [options]\n"
           "  --headless            run without a window on a virtual clock (1/30 s a frame)\n"
           "  --seconds S           stop after S seconds of game time\n"
           "  --frames N            stop after N frames\n"
           "  --seed N              seed of the game's random generator (default: from the clock)\n"
           "  --data-dir DIR        folder of the saved profile (default: $XDG_DATA_HOME/skirmora)\n"
           "  --lang ja|en          language of the texts (default: from the locale)\n"
           "  --script FILE         timed actions, one JSON object per line\n"
           "  --trace FILE|-        write game events as JSON lines (- for standard output)\n"
           "  --dump-tree           print the live object hierarchy at the end\n"
           "  --assets DIR          folder of the game's assets\n"
           "  --print-profile       print the saved profile as JSON and exit\n"
           "  --bot                 let the pilot play for the player\n"
           "  --matches N           stop after N result screens\n"
           "  --screenshot FILE     write a PNG of the window (with --at S, repeatable)\n"
           "  --at S                game time of a screenshot\n"
           "  --stats               print frame-time statistics at exit\n"
           "  --window WxH          window size in pixels (default 450x800)\n"
           "  --field ADDRESS       play every match on this field (e.g. Field/Grand)\n"
           "  --enemy-level L       every enemy plays level L: Weak, Normal or Strong\n"
           "  --help                print this help\n";
}

bool ParseOptions(int argc, char** argv, Options& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = "option " + a + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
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
        else if (a == "--bot")
            o.bot = true;
        else if (a == "--help" || a == "-h")
            o.help = true;
        else if (a == "--seconds") {
            double d;
            if (!value(v)) return false;
            if (!ParseDouble(v, d))
                return error = "--seconds needs a number of seconds, not \"" + v + "\"", false;
            o.seconds = d;
        } else if (a == "--frames") {
            long long n;
            if (!value(v)) return false;
            if (!ParseLong(v, n)) return error = "--frames needs a whole number, not \"" + v + "\"", false;
            o.frames = static_cast<long>(n);
        } else if (a == "--seed") {
            long long n;
            if (!value(v)) return false;
            if (!ParseLong(v, n)) return error = "--seed needs a whole number, not \"" + v + "\"", false;
            o.seed = static_cast<unsigned long long>(n);
        } else if (a == "--matches") {
            long long n;
            if (!value(v)) return false;
            if (!ParseLong(v, n) || n < 1)
                return error = "--matches needs a whole number above 0, not \"" + v + "\"", false;
            o.matches = static_cast<int>(n);
        } else if (a == "--at") {
            double d;
            if (!value(v)) return false;
            if (!ParseDouble(v, d)) return error = "--at needs a number of seconds, not \"" + v + "\"", false;
            o.screenshotTimes.push_back(d);
        } else if (a == "--lang") {
            if (!value(v)) return false;
            if (v != "ja" && v != "en") return error = "--lang takes ja or en, not \"" + v + "\"", false;
            o.lang = v;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return false;
        } else if (a == "--script") {
            if (!value(o.scriptFile)) return false;
        } else if (a == "--trace") {
            if (!value(o.traceFile)) return false;
        } else if (a == "--assets") {
            if (!value(o.assetsDir)) return false;
        } else if (a == "--window") {
            if (!value(v)) return false;
            int w = 0, h = 0;
            char x = 0;
            if (std::sscanf(v.c_str(), "%d%c%d", &w, &x, &h) != 3 || x != 'x' || w < 100 || h < 100 ||
                w > 8192 || h > 8192)
                return error = "--window takes WIDTHxHEIGHT in pixels, like 540x960, not \"" + v + "\"",
                       false;
            o.windowWidth = w;
            o.windowHeight = h;
        } else if (a == "--field") {
            if (!value(o.field)) return false;
        } else if (a == "--enemy-level") {
            if (!value(v)) return false;
            if (v != "Weak" && v != "Normal" && v != "Strong")
                return error = "--enemy-level takes Weak, Normal or Strong, not \"" + v + "\"", false;
            o.enemyLevel = v;
        } else if (a == "--screenshot") {
            if (!value(o.screenshotFile)) return false;
        } else {
            error = "unknown option \"" + a + "\"";
            return false;
        }
    }
    if (!o.screenshotFile.empty() && o.screenshotTimes.empty()) o.screenshotTimes.push_back(0.5);
    return true;
}

}  // namespace app

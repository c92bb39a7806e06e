// The command line of the skirmora executable.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    // Game time is a float of seconds: a day keeps frames of 1/30 s exact enough, and any run ends.
    static constexpr double MAX_SECONDS = 86400;
    bool headless = false;
    std::optional<double> seconds;
    std::optional<long> frames;
    std::optional<unsigned long long> seed;
    std::string dataDir;
    std::string lang;
    std::string scriptFile;
    std::string traceFile;
    bool dumpTree = false;
    std::string assetsDir;
    bool printProfile = false;
    std::string screenshotFile;
    std::vector<double> screenshotTimes;
    bool stats = false;
    // The window steps game time by 1/30 s a frame as headless does, so a seed replays its headless match.
    bool fixedStep = false;
    bool bot = false;
    std::optional<int> matches;
    std::string field;
    std::string audioOut;  // --audio-out FILE.wav
    // Every enemy of every match plays this level ("Weak", "Normal", "Strong"); empty: the game's draw.
    std::string enemyLevel;
    int windowWidth = 450;
    int windowHeight = 800;
    bool help = false;
    std::string adsFile;       // --ads: the ad networks' behaviour instead of ads.json in the data folder
    bool noAnalytics = false;  // --no-analytics
    // Sparkles where a finger goes down (the tap-effect manager switched on).
    bool tapEffects = false;
    // A simulated safe area in screen pixels (origin bottom-left): x, y, width, height; empty = whole screen.
    std::vector<int> safeArea;
};

// Fills `out`; on a bad argument returns false and sets `error` to a one-line reason.
bool ParseOptions(int argc, char** argv, Options& out, std::string& error);
const char* Usage();

}  // namespace app

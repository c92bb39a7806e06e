// The command line of the skirmora executable.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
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
    bool bot = false;
    std::optional<int> matches;
    std::string field;
    // Every enemy of every match plays this level ("Weak", "Normal", "Strong"); empty: the game's draw.
    std::string enemyLevel;
    int windowWidth = 450;
    int windowHeight = 800;
    bool help = false;
};

// Fills `out`; on a bad argument returns false and sets `error` to a one-line reason.
bool ParseOptions(int argc, char** argv, Options& out, std::string& error);
const char* Usage();

}  // namespace app

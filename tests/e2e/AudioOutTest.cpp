// The headless sound: two pilot matches written with --audio-out carry the theme from the match's start
// and the hits on top of it, the trace names them, and a second run writes the same bytes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {
using nlohmann::json;

std::vector<char> RunPilot(const std::filesystem::path& dir, const std::string& name) {
    const std::string wav = (dir / (name + ".wav")).string();
    const std::string cmd = std::string(SKIRMORA_BINARY_DIR) +
                            "/skirmora --headless --bot --matches 2 --seed 1" + " --data-dir " +
                            (dir / (name + "-data")).string() + " --audio-out " + wav + " --trace " +
                            (dir / (name + ".jsonl")).string() + " > /dev/null 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::ifstream in(wav, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), {});
}

// The level of one second of 48 kHz stereo 16-bit samples after the 44-byte header.
double Level(const std::vector<char>& wav, double second) {
    const size_t from = 44 + static_cast<size_t>(second * 48000) * 4, to = from + 48000 * 4;
    if (to > wav.size()) return 0;
    double sum = 0;
    for (size_t i = from; i < to; i += 2) {
        const auto v = static_cast<std::int16_t>(static_cast<unsigned char>(wav[i]) |
                                                 (static_cast<unsigned char>(wav[i + 1]) << 8));
        sum += static_cast<double>(v) * v;
    }
    return std::sqrt(sum / ((to - from) / 2)) / 32768.0;
}
}  // namespace

TEST(AudioOut, TwoMatchesCarryTheThemeAndTheHitsAndRepeatByteForByte) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("skirmora-audio-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const auto first = RunPilot(dir, "a");
    ASSERT_GT(first.size(), 44u + 48000u * 4u * 10u);
    EXPECT_EQ(std::string(first.begin(), first.begin() + 4), "RIFF");

    double themeAt = -1;
    std::vector<double> hits;
    int buttons = 0;
    std::ifstream trace(dir / "a.jsonl");
    for (std::string line; std::getline(trace, line);) {
        const json e = json::parse(line);
        if (e["event"] == "bgm") {
            EXPECT_EQ(e["address"], "Chara/PipTheme");
            if (themeAt < 0) themeAt = e["t"];
        }
        if (e["event"] == "sound3d" && e["name"] == "Sound/Hit") hits.push_back(e["t"]);
        if (e["event"] == "se" && e["name"] == "Sound/ButtonOk") ++buttons;
    }
    ASSERT_GE(themeAt, 0);
    ASSERT_FALSE(hits.empty());
    EXPECT_GE(buttons, 2) << "START, and NEXT after the first match";
    // Silent before the theme; the theme fills every second after its fade-in (its quietest stretch stays
    // well above silence), and the seconds with hits are louder than the music alone.
    EXPECT_LT(Level(first, 0), 1e-4);
    double quietest = 1, loudest = 0;
    for (double s = themeAt + 1; s + 1 < hits.back(); s += 1) {
        quietest = std::min(quietest, Level(first, s));
        loudest = std::max(loudest, Level(first, s));
    }
    EXPECT_GT(quietest, 0.005);
    double withHit = 0;
    for (double t : hits) withHit = std::max(withHit, Level(first, std::floor(t)));
    EXPECT_GT(withHit, quietest * 1.2);

    EXPECT_TRUE(RunPilot(dir, "b") == first) << "the same seed and pilot mix the same sound";

    // Without --audio-out no file is decoded (clips keep only their lengths): the run plays the same.
    const std::string quiet =
        std::string(SKIRMORA_BINARY_DIR) + "/skirmora --headless --bot --matches 2 --seed 1 --data-dir " +
        (dir / "c-data").string() + " --trace " + (dir / "c.jsonl").string() + " > /dev/null 2>&1";
    ASSERT_EQ(std::system(quiet.c_str()), 0) << quiet;
    const auto read = [](const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string played = read(dir / "a.jsonl");
    EXPECT_FALSE(played.empty());
    EXPECT_TRUE(read(dir / "c.jsonl") == played) << "a run without --audio-out traces the same";
    std::filesystem::remove_all(dir);
}

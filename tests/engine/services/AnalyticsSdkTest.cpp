// The analytics file stays bounded: it moves aside to analytics.jsonl.1 before a line would take it past
// the limit, and no line is ever split or lost from the current file.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/services/AnalyticsSdk.h"
#include "support/Harness.h"

TEST(AnalyticsSdk, RotatesAtTheSizeLimitKeepingWholeLines) {
    char pattern[] = "/tmp/analytics-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::filesystem::path dir = pattern;
    constexpr std::size_t LIMIT = 300;
    {
        eng::AnalyticsSdk sdk(dir.string(), true, LIMIT);
        for (int i = 1; i <= 40; ++i) sdk.LogEvent("PlayData", "PlayCount", std::to_string(i));
    }
    const auto current = dir / eng::AnalyticsSdk::FILE_NAME, old = dir / eng::AnalyticsSdk::ROTATED_NAME;
    ASSERT_TRUE(std::filesystem::exists(old));
    EXPECT_LE(std::filesystem::file_size(current), LIMIT);
    EXPECT_LE(std::filesystem::file_size(old), LIMIT);
    // The newest events are in the current file, whole and in order, ending with the last one.
    std::ifstream in(current);
    int last = 0;
    for (std::string line; std::getline(in, line);) {
        const auto j = nlohmann::json::parse(line);
        const int value = std::stoi(j["value"].get<std::string>());
        if (last) {
            EXPECT_EQ(value, last + 1);
        }
        last = value;
    }
    EXPECT_EQ(last, 40);
    std::filesystem::remove_all(dir);
}

// The loop seam on the software mixer: a shipped theme through three loops, and a pure tone, where any
// misalignment of the two sources would show as a dip or a click.
#include <gtest/gtest.h>

#include "engine/core/base/AssetPaths.h"
#include "support/SeamCheck.h"
#include "support/SoundFixture.h"

using namespace CommonLibrary;
using testing_support::SoundTest;

namespace {

class LoopSeamTest : public SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        eng::Audio::SetSink(
            [this](const float* s, int frames) { captured.insert(captured.end(), s, s + 2 * frames); });
    }
    std::vector<float> captured;
};

TEST_F(LoopSeamTest, AShippedThemeLoopsWithoutAGapOrAClick) {
    std::string bytes, error;
    ASSERT_TRUE(eng::AssetPaths::ReadText("sound/bgm/NovaTheme.json", bytes, error)) << error;
    auto theme = BgmDataAsset::Parse(bytes, "Chara/NovaTheme");
    const auto report = testing_support::RenderSeams(*manager, theme, 3, captured);
    EXPECT_EQ(report.seams, 3);
    EXPECT_GT(report.typicalLevel, 0.01f);
    EXPECT_GT(report.quietestAtSeams, 0.2f * report.typicalLevel);
    EXPECT_LE(report.largestJumpAtSeams, report.largestJumpElsewhere);
}

TEST_F(LoopSeamTest, AToneKeepsItsLevelAndSmoothnessAcrossTheSeam) {
    // 220 Hz has a whole period in 0.5 s, so the loop section's ends meet in phase, as a bar line does
    // for music: the seam is then inaudible only if both sources play the same samples while they overlap.
    auto theme = Track(Tone("Tone", 3.0f, 44100, 220), 0.5f, 2.0f);
    const auto report = testing_support::RenderSeams(*manager, theme, 3, captured);
    EXPECT_EQ(report.seams, 3);
    EXPECT_GT(report.quietestAtSeams, 0.97f * report.typicalLevel);
    EXPECT_LE(report.largestJumpAtSeams, 1.02f * report.largestJumpElsewhere);
}

}  // namespace

// The loop seam on the OpenAL path: the same theme through OpenAL Soft's loopback device (no sound card
// needed), positions read back from the device as in the window.
#include <gtest/gtest.h>

#include "engine/core/base/AssetPaths.h"
#include "engine/desktop/OpenAlAudio.h"
#include "support/SeamCheck.h"
#include "support/SoundFixture.h"

using namespace CommonLibrary;
using testing_support::SoundTest;

namespace {

TEST_F(SoundTest, OpenAlPlaysAShippedThemeAcrossItsLoopSeamsWithoutAGapOrAClick) {
    std::vector<float> captured;
    eng::OpenAlAudio audio;
    std::string error;
    if (!audio.OpenLoopback(
            [&](const float* s, int frames) { captured.insert(captured.end(), s, s + 2 * frames); }, error))
        GTEST_SKIP() << error;
    audio.Install();
    std::string bytes;
    ASSERT_TRUE(eng::AssetPaths::ReadText("sound/bgm/NovaTheme.json", bytes, error)) << error;
    auto theme = BgmDataAsset::Parse(bytes, "Chara/NovaTheme");
    const auto report = testing_support::RenderSeams(*manager, theme, 3, captured);
    audio.Uninstall();
    // The device played from its own copy: the clip's samples were let go at the upload.
    EXPECT_EQ(theme->Bgm()->data(), nullptr);
    EXPECT_EQ(theme->Bgm()->pcm16(), nullptr);
    EXPECT_EQ(report.seams, 3);
    EXPECT_GT(report.typicalLevel, 0.01f);
    EXPECT_GT(report.quietestAtSeams, 0.2f * report.typicalLevel);
    EXPECT_LE(report.largestJumpAtSeams, report.largestJumpElsewhere);
}

}  // namespace

// The committed sound files: every character has a theme whose loop points sit where the music repeats
// itself, and every effect decodes; all at 44.1 or 48 kHz; the start-up check leaves them playable.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "ContentCheck.h"
#include "GameSetup.h"
#include "engine/core/assets/AssetStore.h"
#include "engine/core/base/AssetPaths.h"
#include "sound/BgmDataAsset.h"
#include "sound/SoundData.h"
#include "sound/SoundFiles.h"
#include "support/Harness.h"

using namespace CommonLibrary;

namespace {

std::string Read(const std::string& relative) {
    std::string bytes, error;
    EXPECT_TRUE(eng::AssetPaths::ReadText(relative, bytes, error)) << error;
    return bytes;
}

// The difference between the clip around `a` and around `b` (a quarter second each side), relative to
// the level there: 0 where the two stretches are the same music.
float Mismatch(const eng::AudioClip& clip, int a, int b) {
    const int q = clip.frequency() / 4, ch = clip.channels();
    double diff = 0, level = 0;
    for (int i = -q; i < q; ++i)
        for (int c = 0; c < ch; ++c) {
            const float x = clip.data()[(a + i) * ch + c], y = clip.data()[(b + i) * ch + c];
            diff += (x - y) * (x - y);
            level += x * x;
        }
    return static_cast<float>(std::sqrt(diff / level));
}

TEST(ShippedSounds, EveryCharacterHasAThemeThatRepeatsAtItsLoopPoints) {
    std::ifstream table(eng::AssetPaths::Path("master/CharaMaster.csv"));
    std::string line;
    std::getline(table, line);
    int themes = 0;
    while (std::getline(table, line)) {
        // id,name,charaResourceName,...
        const size_t second = line.find(',', line.find(',') + 1), third = line.find(',', second + 1);
        const std::string resource = line.substr(second + 1, third - second - 1);  // Chara/Pip
        const std::string name = resource.substr(resource.find('/') + 1) + "Theme";
        SCOPED_TRACE(name);
        EXPECT_NE(Read("catalog.json").find("\"" + resource + "Theme\": {\"kind\": \"bgm\""),
                  std::string::npos);
        auto theme = BgmDataAsset::Parse(Read("sound/bgm/" + name + ".json"), resource + "Theme");
        const eng::AudioClip& clip = *theme->Bgm();
        EXPECT_TRUE(clip.frequency() == 44100 || clip.frequency() == 48000);
        const float f = static_cast<float>(clip.frequency());
        const int intro = static_cast<int>(theme->IntroLength() * f),
                  end = static_cast<int>(theme->EndLength() * f);
        ASSERT_GT(intro, clip.frequency() / 4);
        ASSERT_LT(end + clip.frequency() / 4, clip.samples()) << "the tail covers the cross-fade";
        // The codec's own noise differs between the two places; a loop point a beat off differs by far more.
        EXPECT_LT(Mismatch(clip, intro, end), 0.25f);
        EXPECT_GT(Mismatch(clip, intro, end - clip.frequency() / 8), 0.5f) << "the check tells places apart";
        ++themes;
    }
    EXPECT_EQ(themes, 13);
}

TEST(ShippedSounds, EveryEffectDecodes) {
    int effects = 0;
    for (const auto& entry : std::filesystem::directory_iterator(eng::AssetPaths::Path("sound/se"))) {
        if (entry.path().extension() != ".json") continue;
        SCOPED_TRACE(entry.path().filename().string());
        auto data = SoundData::Parse(Read("sound/se/" + entry.path().filename().string()), "x");
        EXPECT_GT(data->Clip()->samples(), 0);
        EXPECT_TRUE(data->Clip()->frequency() == 44100 || data->Clip()->frequency() == 48000);
        ++effects;
    }
    EXPECT_GE(effects, 14) << "shot, charge, hit, clash, knock-out, two tile sounds, READY, GO, two jingles, "
                              "three buttons";
}

}  // namespace

namespace {
using StartupCheck = testing_support::EngineTest;

// The start-up check reads themes by their headers; what the game then loads still carries its samples.
TEST_F(StartupCheck, LeavesEveryThemeAndEffectItTouchedPlayable) {
    Skirmora::GameSetup::Register();
    std::string problem;
    ASSERT_TRUE(Skirmora::ContentCheck::Run(problem)) << problem;
    EXPECT_FALSE(eng::AssetStore::Checking());
    const auto hit = SoundFiles::Effect("Hit");  // built with the bullets during the check
    ASSERT_TRUE(hit && hit->Clip());
    EXPECT_NE(hit->Clip()->data(), nullptr);
    auto theme = eng::AssetStore::Load<BgmDataAsset>("Chara/PipTheme");
    testing_support::StepFrames(2);
    ASSERT_TRUE(theme.IsCompleted());
    ASSERT_NE(theme.Result()->Bgm()->data(), nullptr);
    EXPECT_GT(theme.Result()->Bgm()->samples(), 0);
}
}  // namespace

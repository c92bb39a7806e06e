// The volume switch sets all three factors, the voice included.
#include <gtest/gtest.h>

#include "data/SettingInfo.h"

using CommonLibrary::SettingInfo;

TEST(SettingInfoTest, SetVolumeSwitchesAllThreeFactors) {
    SettingInfo info;
    EXPECT_FALSE(info.IsVolumeOn());
    info.SetVolume(true);
    EXPECT_TRUE(info.IsVolumeOn());
    EXPECT_FLOAT_EQ(info.BgmVolume(), 0.5f);
    EXPECT_FLOAT_EQ(info.SeVolume(), 0.5f);
    EXPECT_FLOAT_EQ(info.VoiceVolume(), 0.5f);
    info.SetVolume(false);
    EXPECT_FALSE(info.IsVolumeOn());
    EXPECT_FLOAT_EQ(info.SeVolume(), 0.0f);
    EXPECT_FLOAT_EQ(info.VoiceVolume(), 0.0f);
    // Only the music volume decides whether the sound counts as on.
    info.SetSeVolume(0.5f);
    EXPECT_FALSE(info.IsVolumeOn());
}

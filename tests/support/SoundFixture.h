// Test fixture for the sound side: a clean engine, the sound manager on its object, clips made in memory
// (a steady tone, so any gap or click in the mix shows) and helpers to read the volumes the mix used.
#pragma once
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "data/GameManager.h"
#include "engine/core/audio/Audio.h"
#include "engine/core/audio/AudioClip.h"
#include "sound/BgmDataAsset.h"
#include "sound/SoundData.h"
#include "sound/SoundManager.h"
#include "support/Harness.h"

namespace testing_support {

class SoundTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        CommonLibrary::SoundManager::CreateInstance();
        manager = CommonLibrary::SoundManager::Instance();
        SetBgmVolume(1);
        Settings().SetSeVolume(1);
    }

    static CommonLibrary::SettingInfo& Settings() {
        return CommonLibrary::GameManager::Instance()->SettingInfo();
    }
    static void SetBgmVolume(float v) { Settings().SetBgmVolume(v); }

    // A mono sine of `seconds` at `rate`.
    static std::shared_ptr<eng::AudioClip> Tone(const std::string& name, float seconds, int rate = 44100,
                                                float hz = 220) {
        std::vector<float> samples(static_cast<size_t>(seconds * static_cast<float>(rate)));
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = 0.5f * std::sin(6.2831853f * hz * static_cast<float>(i) / static_cast<float>(rate));
        return std::make_shared<eng::AudioClip>(name, rate, 1, std::move(samples));
    }
    static std::shared_ptr<CommonLibrary::BgmDataAsset> Track(std::shared_ptr<eng::AudioClip> clip,
                                                              float intro, float end, float volume = 1) {
        auto asset = std::make_shared<CommonLibrary::BgmDataAsset>();
        asset->bgm = std::move(clip);
        asset->introLength = intro;
        asset->endLength = end;
        asset->volume = volume;
        asset->address = "Test/" + asset->bgm->name();
        return asset;
    }
    static std::shared_ptr<CommonLibrary::SoundData> Effect(const std::string& name, float seconds = 0.5f) {
        auto data = std::make_shared<CommonLibrary::SoundData>();
        data->name = name;
        data->clip = Tone(name, seconds);
        return data;
    }

    CommonLibrary::SoundManager* manager = nullptr;
};

}  // namespace testing_support

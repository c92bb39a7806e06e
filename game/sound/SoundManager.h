// The one place that plays audio: music on two sources that cross-fade at a track's loop points, effects,
// jingles and voices on a pool of reused channels, and 3D sounds on scene objects.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "common/SingletonComponent.h"
#include "engine/core/audio/AudioSource.h"
#include "engine/core/scene/Object.h"
#include "sound/BgmDataAsset.h"
#include "sound/SoundData.h"

namespace CommonLibrary {

class SoundManager : public SingletonComponent<SoundManager> {
public:
    // Seconds of the cross-fade at the loop point; the loop points sit at its middle.
    static constexpr float CrossFadeDuration = 0.5f;
    using Callback = std::function<void()>;

    // A track with a loop section; one without (EndLength 0) plays as a plain loop. Asking for the
    // track that plays already (same clip name) changes nothing.
    eng::AudioSource* PlayBgm(const std::shared_ptr<BgmDataAsset>& bgmData, float volumeRate, float duration);
    // A clip that loops whole.
    eng::AudioSource* PlayBgm(const std::shared_ptr<eng::AudioClip>& clip, float volumeRate, float duration);
    void PlayBgm(const std::shared_ptr<SoundData>& data);
    void StopBgm(Callback completedEvent = {});
    // The settings popup: 1 for sound on, 0 for off. Applied to the current music at once.
    void ChangeBgmVolume(float volumeRate);
    void FadeBgmVolume(float volumeRate, float duration, Callback completedEvent = {});
    void FadeInBgm(float fadeInTime);
    void FadeOutBgm(float fadeOutTime);
    eng::AudioSource* PlaySe(const std::shared_ptr<SoundData>& data);
    eng::AudioSource* PlayJingle(const std::shared_ptr<SoundData>& data);
    eng::AudioSource* PlayVoice(const std::shared_ptr<SoundData>& data);
    // Fully 3D at the SE volume, linear roll-off to 25 units, following `targetTr`.
    eng::AudioSource* Play3DSound(const std::shared_ptr<SoundData>& data, eng::Transform& targetTr,
                                  bool isLoop);

    eng::AudioSource* CurrentBgmSrc() const { return isBGMAudioSourceMain ? bgmSrcMain : bgmSrcSub; }
    eng::AudioSource* TheOtherBgmSrc() const { return isBGMAudioSourceMain ? bgmSrcSub : bgmSrcMain; }
    eng::AudioSource* BgmSrcMain() const { return bgmSrcMain; }
    eng::AudioSource* BgmSrcSub() const { return bgmSrcSub; }
    const std::vector<eng::AudioSource*>& ChannelList() const { return channelList; }
    const std::shared_ptr<BgmDataAsset>& PlayingBgmData() const { return playingBgmData; }
    std::int32_t IntroLengthSamples() const { return introLengthSamples; }
    std::int32_t EndLengthSamples() const { return endLengthSamples; }
    std::int32_t IntroLengthStartCrossFadeSamples() const { return introLengthStartCrossFadeSamples; }
    std::int32_t EndLengthStartCrossFadeSamples() const { return endLengthStartCrossFadeSamples; }
    bool IsBgmAudioSourceSwitching() const { return isBGMAudioSourceSwitching; }
    float DesirableVolume() const { return desirableVolume; }

    void Awake() override;
    void Update() override;
    std::string TypeName() const override { return "CommonLibrary::SoundManager"; }

private:
    // A running volume change: a general fade (real time, writes its end value) or a ramp (game time,
    // leaves its last frame's value).
    struct Fade {
        eng::Ref<eng::AudioSource> src;
        float start = 0, end = 0, duration = 0, elapsed = 0;
        bool ramp = false;
        std::int64_t bornFrame = 0;
        Callback done;
    };

    void StartStep(float duration);
    void LoopCrossFade();
    void RunFades();
    void Play(eng::AudioSource* src, const std::shared_ptr<SoundData>& data, bool isFade, Callback done = {});
    void FadeIn(eng::AudioSource* src, const std::shared_ptr<SoundData>& data, float fadeInTime,
                Callback done);
    void FadeOut(eng::AudioSource* src, float fadeOutTime, Callback done);
    void StartFade(eng::AudioSource* src, float endVolume, float duration, Callback done);
    void StartRamp(eng::AudioSource* src, float from, float to, float duration, Callback done);
    eng::AudioSource* GetChannel();
    eng::AudioSource* NewSource();
    void EnsureMain();
    void EnsureSub();
    static float BgmVolume();
    static float SeVolume();

    eng::AudioSource* bgmSrcMain = nullptr;
    eng::AudioSource* bgmSrcSub = nullptr;
    std::shared_ptr<SoundData> bgmData;
    std::shared_ptr<BgmDataAsset> playingBgmData;
    std::vector<eng::AudioSource*> channelList;
    std::int32_t introLengthSamples = 0;
    std::int32_t endLengthSamples = 0;
    std::int32_t introLengthStartCrossFadeSamples = 0;
    std::int32_t endLengthStartCrossFadeSamples = 0;
    bool isBGMAudioSourceMain = true;
    bool isBGMAudioSourceSwitching = false;
    float desirableVolume = 0.0f;
    std::vector<Fade> fades;
};

}  // namespace CommonLibrary

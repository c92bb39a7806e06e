// Every volume is read from the saved settings at the moment a sound starts. Fades are stepped in the
// manager's own Update from the frame after they begin; a fade never cancels another, so two on one
// source both write it until each ends.
#include "sound/SoundManager.h"

#include "data/GameManager.h"
#include "engine/core/audio/AudioClip.h"
#include "engine/core/base/Time.h"
#include "engine/core/base/Trace.h"
#include "engine/core/scene/GameObject.h"

namespace CommonLibrary {

float SoundManager::BgmVolume() { return GameManager::Instance()->SettingInfo().BgmVolume(); }
float SoundManager::SeVolume() { return GameManager::Instance()->SettingInfo().SeVolume(); }

void SoundManager::Awake() {
    SingletonComponent<SoundManager>::Awake();
    fades.reserve(16);
    channelList.reserve(16);
}

eng::AudioSource* SoundManager::NewSource() { return gameObject().AddComponent<eng::AudioSource>(); }

void SoundManager::EnsureMain() {
    if (!bgmSrcMain) bgmSrcMain = NewSource();
}

void SoundManager::EnsureSub() {
    if (!bgmSrcSub) bgmSrcSub = NewSource();
}

eng::AudioSource* SoundManager::PlayBgm(const std::shared_ptr<BgmDataAsset>& bgm, float volumeRate,
                                        float duration) {
    if (bgm->EndLength() == 0) {
        playingBgmData = bgm;
        if (eng::Trace::Enabled() && !(bgmSrcMain && bgmSrcMain->clip() == bgm->Bgm()))
            eng::Trace::Emit("bgm", {{"address", bgm->Address()}, {"loopSection", false}});
        return PlayBgm(bgm->Bgm(), bgm->Volume() * volumeRate, duration);
    }
    EnsureMain();
    EnsureSub();
    if (playingBgmData && playingBgmData->Bgm()->name() == bgm->Bgm()->name()) return CurrentBgmSrc();
    desirableVolume = bgm->Volume() * volumeRate * BgmVolume();
    playingBgmData = bgm;
    if (eng::Trace::Enabled()) eng::Trace::Emit("bgm", {{"address", bgm->Address()}, {"loopSection", true}});
    // The start step reads playingBgmData when the fade ends, so a later call within the fade wins.
    StartFade(CurrentBgmSrc(), 0, duration, [this, duration] { StartStep(duration); });
    return bgmSrcMain;
}

void SoundManager::StartStep(float duration) {
    const std::shared_ptr<BgmDataAsset> data = playingBgmData;
    if (!data) return;  // stopped while the old music faded out
    bgmSrcMain->SetClip(data->Bgm());
    bgmSrcMain->SetTimeSamples(0);
    bgmSrcMain->SetLoop(false);
    bgmSrcMain->SetVolume(0);
    bgmSrcMain->Play();
    StartFade(bgmSrcMain, desirableVolume, duration, {});
    isBGMAudioSourceSwitching = false;
    isBGMAudioSourceMain = true;
    // Single precision and cut toward zero, as the loop points are authored; the quarter second is half
    // the cross-fade, so the fade is centred on each loop point.
    const float f = static_cast<float>(data->Bgm()->frequency());
    introLengthSamples = static_cast<std::int32_t>(data->IntroLength() * f);
    endLengthSamples = static_cast<std::int32_t>(data->EndLength() * f);
    introLengthStartCrossFadeSamples =
        static_cast<std::int32_t>(static_cast<float>(introLengthSamples) - f * 0.25f);
    endLengthStartCrossFadeSamples =
        static_cast<std::int32_t>(static_cast<float>(endLengthSamples) - f * 0.25f);
    bgmSrcSub->SetClip(data->Bgm());
    bgmSrcSub->SetTimeSamples(introLengthSamples);
    bgmSrcSub->SetLoop(false);
}

eng::AudioSource* SoundManager::PlayBgm(const std::shared_ptr<eng::AudioClip>& clip, float volumeRate,
                                        float duration) {
    introLengthSamples = 0;
    endLengthSamples = 0;
    EnsureMain();
    if (bgmSrcMain->clip() == clip) return bgmSrcMain;
    desirableVolume = BgmVolume() * volumeRate;
    StartFade(CurrentBgmSrc(), 0, duration, [this, clip, duration] {
        bgmSrcMain->SetClip(clip);
        bgmSrcMain->SetLoop(true);
        bgmSrcMain->Play();  // from the volume it has: full on a new source
        StartFade(bgmSrcMain, desirableVolume, duration, {});
        isBGMAudioSourceMain = true;
    });
    return bgmSrcMain;
}

void SoundManager::PlayBgm(const std::shared_ptr<SoundData>& data) {
    if (bgmData == data) return;
    EnsureMain();
    FadeOut(bgmSrcMain, bgmData ? bgmData->FadeOutTime() : 0.0f, [this, data] {
        bgmData = data;
        Play(bgmSrcMain, data, true);
    });
}

void SoundManager::StopBgm(Callback completedEvent) {
    StartFade(CurrentBgmSrc(), 0, bgmData ? bgmData->FadeOutTime() : 0.0f,
              [this, completedEvent = std::move(completedEvent)] {
                  bgmData = nullptr;
                  playingBgmData = nullptr;
                  if (completedEvent) completedEvent();
              });
}

void SoundManager::ChangeBgmVolume(float volumeRate) {
    const float v = playingBgmData ? playingBgmData->Volume() : 1.0f;
    desirableVolume = v * volumeRate * BgmVolume();
    if (eng::AudioSource* current = CurrentBgmSrc()) current->SetVolume(desirableVolume);
}

void SoundManager::FadeBgmVolume(float volumeRate, float duration, Callback completedEvent) {
    desirableVolume = BgmVolume() * volumeRate;
    if (eng::AudioSource* current = CurrentBgmSrc())
        StartFade(current, desirableVolume, duration, std::move(completedEvent));
}

void SoundManager::FadeInBgm(float fadeInTime) {
    if (bgmSrcMain && bgmData) FadeIn(bgmSrcMain, bgmData, fadeInTime, {});
}

void SoundManager::FadeOutBgm(float fadeOutTime) {
    if (bgmSrcMain && bgmData) FadeOut(bgmSrcMain, fadeOutTime, {});
}

eng::AudioSource* SoundManager::GetChannel() {
    for (eng::AudioSource* channel : channelList)
        if (!channel->isPlaying()) return channel;
    eng::AudioSource* added = NewSource();
    added->SetVolume(1);
    added->SetLoop(false);
    channelList.push_back(added);
    return added;
}

eng::AudioSource* SoundManager::PlaySe(const std::shared_ptr<SoundData>& data) {
    eng::AudioSource* channel = GetChannel();
    channel->SetVolume(SeVolume() * data->LocalVolume());
    Play(channel, data, false);
    if (eng::Trace::Enabled()) eng::Trace::Emit("se", {{"name", data->Name()}});
    return channel;
}

eng::AudioSource* SoundManager::PlayJingle(const std::shared_ptr<SoundData>& data) { return PlaySe(data); }

eng::AudioSource* SoundManager::PlayVoice(const std::shared_ptr<SoundData>& data) {
    eng::AudioSource* channel = GetChannel();
    channel->SetVolume(GameManager::Instance()->SettingInfo().VoiceVolume());
    Play(channel, data, false);
    if (eng::Trace::Enabled()) eng::Trace::Emit("se", {{"name", data->Name()}, {"voice", true}});
    return channel;
}

eng::AudioSource* SoundManager::Play3DSound(const std::shared_ptr<SoundData>& data, eng::Transform& targetTr,
                                            bool isLoop) {
    // A finished source on the target is used again: pooled bullets keep their hit node for the whole
    // run, and a new source per hit would pile up there (and cost an allocation every hit).
    eng::AudioSource* src = nullptr;
    for (const auto& component : targetTr.gameObject().components())
        if (auto* s = dynamic_cast<eng::AudioSource*>(component.get()); s && !s->isPlaying()) {
            src = s;
            break;
        }
    if (!src) src = targetTr.gameObject().AddComponent<eng::AudioSource>();
    src->SetClip(data->Clip());
    src->SetTimeSamples(0);
    src->SetLoop(isLoop);
    src->SetVolume(SeVolume());
    src->SetSpatialBlend(1);
    src->SetRolloffMode(eng::AudioRolloffMode::Linear);
    src->SetMaxDistance(25);
    src->Play();
    if (eng::Trace::Enabled()) eng::Trace::Emit("sound3d", {{"name", data->Name()}});
    return src;
}

void SoundManager::Play(eng::AudioSource* src, const std::shared_ptr<SoundData>& data, bool isFade,
                        Callback done) {
    if (!data) {
        if (done) done();
        return;
    }
    src->SetClip(data->Clip());
    src->SetLoop(data->IsLoop());
    src->SetPitch(data->LocalPitch());
    if (data->LocalMixerGroup()) src->SetOutputAudioMixerGroup(data->LocalMixerGroup());
    src->Play();
    if (isFade) FadeIn(src, data, data->FadeInTime(), std::move(done));
}

void SoundManager::FadeIn(eng::AudioSource* src, const std::shared_ptr<SoundData>& data, float fadeInTime,
                          Callback done) {
    if (!data) return;
    if (fadeInTime > 0) {
        StartRamp(src, 0, data->LocalVolume(), fadeInTime, std::move(done));
    } else {
        src->SetVolume(data->LocalVolume());
        if (done) done();
    }
}

void SoundManager::FadeOut(eng::AudioSource* src, float fadeOutTime, Callback done) {
    if (fadeOutTime > 0) {
        StartRamp(src, src->volume(), 0, fadeOutTime, std::move(done));
    } else {
        src->SetVolume(0);
        if (done) done();
    }
}

void SoundManager::StartFade(eng::AudioSource* src, float endVolume, float duration, Callback done) {
    if (!src || !src->clip()) {
        if (done) done();  // how the very first track passes its fade-out
        return;
    }
    if (duration <= 0) {
        src->SetVolume(endVolume);
        if (done) done();
        return;
    }
    fades.push_back(
        Fade{src, src->volume(), endVolume, duration, 0, false, eng::Time::frameCount(), std::move(done)});
}

void SoundManager::StartRamp(eng::AudioSource* src, float from, float to, float duration, Callback done) {
    fades.push_back(Fade{src, from, to, duration, 0, true, eng::Time::frameCount(), std::move(done)});
}

void SoundManager::Update() {
    LoopCrossFade();
    RunFades();
}

void SoundManager::LoopCrossFade() {
    if (endLengthSamples == 0) return;
    eng::AudioSource* src = CurrentBgmSrc();
    if (!src || !src->isPlaying()) return;
    if (src->timeSamples() < endLengthStartCrossFadeSamples || isBGMAudioSourceSwitching) return;
    isBGMAudioSourceSwitching = true;
    StartFade(src, 0, CrossFadeDuration, [this, src] {
        src->Stop();
        isBGMAudioSourceSwitching = false;
    });
    eng::AudioSource* other = TheOtherBgmSrc();
    // The check runs once a frame, so the outgoing source is already up to a frame past its mark: the
    // incoming one starts as far past its own, or the two would play up to a frame apart while they
    // overlap (an echo, or a tone cancelling itself). An intro shorter than the quarter second asks for
    // a negative position, which the source clamps to 0.
    const std::int32_t late = src->timeSamples() - endLengthStartCrossFadeSamples;
    other->SetTimeSamples(introLengthStartCrossFadeSamples + late);
    other->SetVolume(0);
    other->Play();
    StartFade(other, desirableVolume, CrossFadeDuration, {});
    isBGMAudioSourceMain = !isBGMAudioSourceMain;
}

void SoundManager::RunFades() {
    const std::int64_t frame = eng::Time::frameCount();
    const size_t n = fades.size();  // fades begun by a completion below start on the next frame anyway
    bool finished = false;
    for (size_t i = 0; i < n; ++i) {
        Fade& f = fades[i];
        if (f.duration < 0 || f.bornFrame == frame) continue;
        eng::AudioSource* src = f.src.get();
        if (!src) {
            f.duration = -1;  // its source is gone
            finished = true;
            continue;
        }
        bool ended = false;
        if (f.ramp) {
            f.elapsed += eng::Time::deltaTime();
            const float r = f.elapsed / f.duration;
            if (r < 1) {
                src->SetVolume(f.start + (f.end - f.start) * r);
            } else {
                ended = true;
            }
        } else if (f.elapsed < f.duration) {
            src->SetVolume(f.start + (f.end - f.start) * (f.elapsed / f.duration));
            f.elapsed += eng::Time::unscaledDeltaTime();
        } else {
            src->SetVolume(f.end);
            ended = true;
        }
        if (ended) {
            f.duration = -1;
            finished = true;
            // Taken out first: the completion may start fades and move the list.
            Callback done = std::move(f.done);
            if (done) done();
        }
    }
    if (finished) std::erase_if(fades, [](const Fade& f) { return f.duration < 0; });
}

}  // namespace CommonLibrary

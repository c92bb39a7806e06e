// One sound as authored: its clip, optional output group, looping, volume, pitch and fade times.
#pragma once
#include <memory>
#include <string>

#include "engine/core/audio/AudioClip.h"
#include "engine/core/audio/AudioMixerGroup.h"

namespace CommonLibrary {

class SoundData {
public:
    // Read from a sound file of assets/sound/se: {"clip": "se/Hit.ogg", "localMixerGroup": "Se",
    // "isLoop": false, "localVolume": 1, "localPitch": 1, "fadeInTime": 0, "fadeOutTime": 0}; every
    // key but "clip" may be left out. The clip is decoded here. Throws std::runtime_error naming the key.
    static std::shared_ptr<SoundData> Parse(const std::string& bytes, const std::string& name);

    // The name the sound is known by in traces ("Sound/Hit").
    const std::string& Name() const { return name; }
    const std::shared_ptr<eng::AudioClip>& Clip() const { return clip; }
    eng::AudioMixerGroup* LocalMixerGroup() const { return localMixerGroup; }
    bool IsLoop() const { return isLoop; }
    float LocalVolume() const { return localVolume; }
    float LocalPitch() const { return localPitch; }
    float FadeInTime() const { return fadeInTime; }
    float FadeOutTime() const { return fadeOutTime; }
    void SetClip(std::shared_ptr<eng::AudioClip> c) { clip = std::move(c); }

    std::string name;
    std::shared_ptr<eng::AudioClip> clip;
    eng::AudioMixerGroup* localMixerGroup = nullptr;
    bool isLoop = false;
    float localVolume = 1.0f;
    float localPitch = 1.0f;
    float fadeInTime = 0.0f;
    float fadeOutTime = 0.0f;
};

}  // namespace CommonLibrary

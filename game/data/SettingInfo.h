// The saved settings record: the music, sound-effect and voice volume factors.
#pragma once
#include "data/JsonValue.h"

namespace CommonLibrary {

class SettingInfo {
public:
    // The factor every volume gets while the sound is switched on.
    static constexpr float VOLUME_ON = 0.5f;

    float BgmVolume() const { return bgmVolume; }
    void SetBgmVolume(float volume) { bgmVolume = volume; }
    float SeVolume() const { return seVolume; }
    void SetSeVolume(float volume) { seVolume = volume; }
    float VoiceVolume() const { return voiceVolume; }
    void SetVoiceVolume(float volume) { voiceVolume = volume; }

    bool IsVolumeOn() const { return bgmVolume > 0.0f; }
    // One switch for all three volumes, the voice included.
    void SetVolume(bool isOn);

    Json ToJson() const;
    // Members of the wrong type keep their defaults and are named in the result.
    RecordRead ReadJson(const Json& json);

private:
    float bgmVolume = 0.0f;
    float seVolume = 0.0f;
    float voiceVolume = 0.0f;
};

}  // namespace CommonLibrary

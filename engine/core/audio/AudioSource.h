// A voice in the scene: plays one clip at a volume and pitch, optionally looping, optionally heard in 3D
// from its object's position, routed to an output group. Positions are in samples of the clip.
#pragma once
#include <cstdint>
#include <memory>

#include "engine/core/scene/Component.h"

namespace eng {

class AudioClip;
class AudioMixerGroup;

enum class AudioRolloffMode { Logarithmic, Linear };

class AudioSource : public Component {
public:
    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    // A new clip stops the source and rewinds it.
    void SetClip(std::shared_ptr<AudioClip> clip);
    bool loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    float pitch() const { return pitch_; }
    void SetPitch(float pitch) { pitch_ = pitch; }
    // Linear gain, 0 .. 1.
    float volume() const { return volume_; }
    void SetVolume(float volume) { volume_ = volume < 0 ? 0 : (volume > 1 ? 1 : volume); }
    // 0 = heard as is (2D), 1 = fully placed in the world (3D).
    float spatialBlend() const { return spatialBlend_; }
    void SetSpatialBlend(float blend) { spatialBlend_ = blend < 0 ? 0 : (blend > 1 ? 1 : blend); }
    AudioRolloffMode rolloffMode() const { return rolloffMode_; }
    void SetRolloffMode(AudioRolloffMode mode) { rolloffMode_ = mode; }
    // World units: full level up to minDistance, silent (linear) or at the floor (logarithmic) at
    // maxDistance.
    float minDistance() const { return minDistance_; }
    void SetMinDistance(float d) { minDistance_ = d; }
    float maxDistance() const { return maxDistance_; }
    void SetMaxDistance(float d) { maxDistance_ = d; }
    AudioMixerGroup* outputAudioMixerGroup() const { return group_; }
    void SetOutputAudioMixerGroup(AudioMixerGroup* group) { group_ = group; }

    // The playback position in samples of the clip. Setting it seeks; a negative position counts as 0
    // and one past the end as the end.
    int timeSamples() const { return static_cast<int>(position_); }
    void SetTimeSamples(int position);
    // From the current position; a source without a clip does not start.
    void Play();
    // Stops and rewinds to 0. The mixer still fades what was audible down over its next block, so a stop
    // never clicks; the source counts as stopped at once.
    void Stop();
    bool isPlaying() const { return playing_; }

    // The gain the mixer applies before the 3D placement: volume times the group's volume.
    float OutputGain() const;

    AudioSource();
    ~AudioSource() override;
    void OnDisable() override;
    std::string TypeName() const override { return "eng::AudioSource"; }

    // The mixer's and the backend's bookkeeping, not for game code.
    double position_ = 0;  // fractional, for pitch and rate conversion
    bool playing_ = false;
    // Rises on every Play, Stop, seek and clip change, so the backend knows when to re-apply them.
    std::uint32_t command_ = 0;
    std::uint32_t backendSource = 0;  // the device's voice, 0 while it has none
    std::uint32_t backendCommand = 0;
    float lastGain_[2] = {-1, -1};  // per channel, for the mixer's gain ramp across a block
    bool tail_ = false;             // stopped while audible: one more block, fading to 0 from tailPosition_
    double tailPosition_ = 0;
    bool moving_ = false;  // on the mixer's list of sources that play or fade (Audio.cpp)

private:
    std::shared_ptr<AudioClip> clip_;
    bool loop_ = false;
    float pitch_ = 1.0f;
    float volume_ = 1.0f;
    float spatialBlend_ = 0.0f;
    AudioRolloffMode rolloffMode_ = AudioRolloffMode::Logarithmic;
    float minDistance_ = 1.0f;
    float maxDistance_ = 500.0f;
    AudioMixerGroup* group_ = nullptr;
};

}  // namespace eng

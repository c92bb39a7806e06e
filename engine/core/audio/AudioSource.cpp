// Source state; the mixer or the backend moves the position and ends playback at the clip's end.
#include "engine/core/audio/AudioSource.h"

#include "engine/core/audio/Audio.h"
#include "engine/core/audio/AudioClip.h"
#include "engine/core/audio/AudioMixerGroup.h"

namespace eng {

// Setting the same clip again leaves playback untouched. A different one clears playing_ directly
// instead of calling Stop, so no new fade-out is started from the old clip's position.
void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    if (clip == clip_) return;
    playing_ = false;
    position_ = 0;
    clip_ = std::move(clip);
    ++command_;
}

void AudioSource::SetTimeSamples(int position) {
    const int end = clip_ ? clip_->samples() : 0;
    position_ = position < 0 ? 0 : (position > end ? end : position);
    ++command_;
}

void AudioSource::Play() {
    if (!clip_) return;
    if (position_ >= clip_->samples()) position_ = 0;
    playing_ = true;
    tail_ = false;
    // -1 means no earlier gain: the first block then starts at its target level instead of ramping
    // from an old one.
    lastGain_[0] = lastGain_[1] = -1;
    ++command_;
    Audio::Moving(this);
}

void AudioSource::Stop() {
    // A gain of 0 or more shows that a block was mixed since Play; otherwise there is nothing to
    // fade.
    if (playing_ && lastGain_[0] >= 0) {
        tail_ = true;
        tailPosition_ = position_;
        Audio::Moving(this);
    }
    playing_ = false;
    position_ = 0;
    ++command_;
}

float AudioSource::OutputGain() const { return volume_ * (group_ ? group_->volume() : 1.0f); }

AudioSource::AudioSource() { Audio::Register(this); }

AudioSource::~AudioSource() { Audio::Unregister(this); }

void AudioSource::OnDisable() {
    // Without the check, Stop would rewind a source that was only seeked.
    if (playing_) Stop();
}

}  // namespace eng

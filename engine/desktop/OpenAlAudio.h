// The window's sound: OpenAL Soft plays the audio layer's sources (linear roll-off clamped at each source's
// maximum distance, gains per output group, seeks by sample offset). Without a sound card the loopback
// device renders the same output into a file.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/audio/Audio.h"
#include "engine/core/audio/AudioBackend.h"

namespace eng {

class OpenAlAudio : public AudioBackend {
public:
    OpenAlAudio();
    ~OpenAlAudio() override;
    OpenAlAudio(const OpenAlAudio&) = delete;
    OpenAlAudio& operator=(const OpenAlAudio&) = delete;

    // The default output device. False (with `error`) when there is none; the caller logs it once and
    // the game runs silent on the software mixer.
    bool OpenDevice(std::string& error);
    // A device that plays nothing by itself: every Sync renders the frame's samples (48 kHz stereo float)
    // into `sink`.
    bool OpenLoopback(Audio::Sink sink, std::string& error);
    // Installs this as the audio layer's backend, or takes it out again.
    void Install();
    void Uninstall();

    void Sync(const std::vector<AudioSource*>& sources, const ListenerPose& listener,
              float unscaledDelta) override;
    void ForgetSource(AudioSource& source) override;
    void ForgetClip(const AudioClip& clip) override;
    void SetPaused(bool paused) override;

private:
    struct Device;
    std::unique_ptr<Device> device_;
};

}  // namespace eng

// What an output device does for the audio layer: it plays the sources itself (their position and end
// of playback come back from it) instead of the software mixer.
#pragma once
#include <vector>

namespace eng {

class AudioClip;
class AudioSource;
struct ListenerPose;

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Once per frame: apply every source's state to the device, then read back positions and ends.
    virtual void Sync(const std::vector<AudioSource*>& sources, const ListenerPose& listener,
                      float unscaledDelta) = 0;
    // The source or clip is going away: free what the device holds for it.
    virtual void ForgetSource(AudioSource& source) = 0;
    virtual void ForgetClip(const AudioClip& clip) = 0;
    // Pauses everything that plays (the window lost focus) or resumes it.
    virtual void SetPaused(bool paused) = 0;
};

}  // namespace eng

// The audio layer: every source in the run, advanced once per frame on the frame's real time. Without a
// device the software mixer moves the sources and mixes them into 48 kHz stereo for whoever listens
// (the --audio-out file, tests); with one the backend plays them.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/scene/Math.h"

namespace eng {

class AudioBackend;
class AudioClip;
class AudioSource;

struct ListenerPose {
    bool present = false;  // no listener: 3D sources play at their 2D level
    Vec3 position{0, 0, 0};
    Vec3 forward{0, 0, 1};
    Vec3 up{0, 1, 0};
    Vec3 right{1, 0, 0};
};

class Audio {
public:
    static constexpr int OUTPUT_RATE = 48000;

    // The frame loop's step, with the frame's real seconds.
    static void Update(float unscaledDelta);

    // Mixed output goes here: `frames` stereo frames, interleaved, floats in -1 .. 1 (not clipped).
    // Without a sink the mixer only moves the sources, which is all the game logic reads.
    using Sink = std::function<void(const float* interleaved, int frames)>;
    static void SetSink(Sink sink);
    static bool HasSink();

    // The device that plays the sources; nullptr returns to the software mixer.
    static void SetBackend(AudioBackend* backend);
    static AudioBackend* Backend();
    // A paused layer moves nothing (the window has lost focus).
    static void SetPaused(bool paused);
    static bool Paused();

    // Every source alive, in the order they were made.
    static const std::vector<AudioSource*>& Sources();
    static ListenerPose CurrentListener();

    // Mixes `frames` frames of every playing source into `out` (stereo, interleaved, added to what is
    // there) and moves them on. Update calls it; tests and benchmarks may call it directly.
    static void Mix(float* out, int frames, const ListenerPose& listener);
    // The 3D factor of a source heard from `listener`: distance attenuation and left/right gains.
    static void SpatialGains(const AudioSource& source, const ListenerPose& listener, float& left,
                             float& right);

    // Bookkeeping of AudioSource and AudioClip.
    static void Register(AudioSource* source);
    static void Unregister(AudioSource* source);
    // A source started playing or fading: Update moves it on even where nobody listens.
    static void Moving(AudioSource* source);
    static void ReleaseClip(const AudioClip& clip);

    // Stops the sink, forgets the fractional sample count and leaves the paused state (between tests).
    static void ResetForTests();
};

}  // namespace eng

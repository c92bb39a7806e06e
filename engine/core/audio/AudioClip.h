// A decoded sound: name, sample rate, channel count and its samples, interleaved, as floats or 16-bit.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class AudioClip {
public:
    // How decoded files keep their samples. Float is what the software mixer renders exactly (headless,
    // tests, --audio-out); a window hands every clip to a device that plays 16-bit buffers anyway, so it
    // keeps them as 16-bit: half the memory, and the same values the device would have been given. A
    // window that found no sound device plays silent: its clips keep only their length (LengthOnly),
    // which is all the silent mixer reads to move their sources on.
    enum class Storage { Float, Pcm16, LengthOnly };
    static void SetStorage(Storage storage);
    static Storage storage();

    AudioClip(std::string name, int frequency, int channels, std::vector<float> interleaved);
    AudioClip(std::string name, int frequency, int channels, std::vector<std::int16_t> interleaved);
    // A clip of `frames` sample frames without samples.
    AudioClip(std::string name, int frequency, int channels, int frames);
    // Hands the backend's copy back to it.
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    // Decodes a whole file (Ogg Vorbis, WAV, FLAC) into memory in the current storage. Runs while loading,
    // never on a frame; nullptr with `error` set when the file cannot be read.
    static std::shared_ptr<AudioClip> LoadFile(const std::string& path, const std::string& name,
                                               std::string& error);
    // The 16-bit value a float sample becomes (clamped to -1..1).
    static std::int16_t ToPcm16(float sample);

    const std::string& name() const { return name_; }
    int frequency() const { return frequency_; }
    int channels() const { return channels_; }
    // Length in sample frames (one sample per channel).
    int samples() const { return frames_; }
    // Seconds.
    float length() const { return static_cast<float>(frames_) / static_cast<float>(frequency_); }
    // The samples in the form they are kept: one of the two is non-null while the clip has samples.
    const float* data() const { return floats_.empty() ? nullptr : floats_.data(); }
    const std::int16_t* pcm16() const { return pcm16_.empty() ? nullptr : pcm16_.data(); }

    // Frees the samples once an output device holds the only copy it will play from; the clip keeps its
    // length, and the software mixer moves its sources on in silence.
    void ReleaseSamples();

    // The output device's copy of the samples, owned by the backend (0 while it has none).
    mutable std::uint32_t backendBuffer = 0;

private:
    std::string name_;
    int frequency_;
    int channels_;
    int frames_;
    std::vector<float> floats_;
    std::vector<std::int16_t> pcm16_;
};

}  // namespace eng

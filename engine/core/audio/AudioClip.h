// A decoded sound: name, sample rate, channel count and its samples as floats, interleaved.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class AudioClip {
public:
    AudioClip(std::string name, int frequency, int channels, std::vector<float> interleaved);
    // Hands the backend's copy back to it.
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    // Decodes a whole file (Ogg Vorbis, WAV, FLAC) into memory. Runs while loading, never on a frame;
    // nullptr with `error` set when the file cannot be read.
    static std::shared_ptr<AudioClip> LoadFile(const std::string& path, const std::string& name,
                                               std::string& error);

    const std::string& name() const { return name_; }
    int frequency() const { return frequency_; }
    int channels() const { return channels_; }
    // Length in sample frames (one sample per channel).
    int samples() const { return frames_; }
    // Seconds.
    float length() const { return static_cast<float>(frames_) / static_cast<float>(frequency_); }
    const float* data() const { return data_.data(); }

    // The output device's copy of the samples, owned by the backend (0 while it has none).
    mutable std::uint32_t backendBuffer = 0;

private:
    std::string name_;
    int frequency_;
    int channels_;
    int frames_;
    std::vector<float> data_;
};

}  // namespace eng

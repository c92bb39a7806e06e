// Writes 16-bit stereo PCM WAV as it comes: the header's sizes are filled in when the file is closed.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace eng {

class WavWriter {
public:
    WavWriter() = default;
    ~WavWriter();
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    // False (with `error`) when the file cannot be created.
    bool Open(const std::string& path, int sampleRate, std::string& error);
    // Interleaved stereo floats; values beyond -1 .. 1 are clipped.
    void Write(const float* interleaved, int frames);
    // Completes the header; also done by the destructor. False when a write failed.
    bool Close();
    std::int64_t framesWritten() const { return frames_; }

private:
    std::FILE* file_ = nullptr;
    std::int64_t frames_ = 0;
    int rate_ = 0;
    bool failed_ = false;
    std::vector<std::int16_t> buffer_;
};

}  // namespace eng

// Little-endian RIFF/WAVE with one fmt chunk and one data chunk.
#include "engine/core/audio/WavWriter.h"

#include <cerrno>
#include <cmath>
#include <cstring>

namespace eng {
namespace {
// Shifting puts the lowest byte first whatever the machine's own order: 48000 becomes 80 BB 00 00
// in hex.
void Put32(unsigned char* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}
void Put16(unsigned char* p, std::uint16_t v) {
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}
void Header(unsigned char* h, int rate, std::uint32_t dataBytes) {
    std::memcpy(h, "RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36 header bytes plus the samples.
    Put32(h + 4, 36 + dataBytes);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    Put32(h + 16, 16);
    Put16(h + 20, 1);  // PCM
    Put16(h + 22, 2);
    Put32(h + 24, static_cast<std::uint32_t>(rate));
    // Bytes per second: a frame is two 16-bit samples, 4 bytes, so 48000 Hz gives 192000.
    Put32(h + 28, static_cast<std::uint32_t>(rate) * 4);
    Put16(h + 32, 4);
    Put16(h + 34, 16);
    std::memcpy(h + 36, "data", 4);
    Put32(h + 40, dataBytes);
}
}  // namespace

WavWriter::~WavWriter() { Close(); }

bool WavWriter::Open(const std::string& path, int sampleRate, std::string& error) {
    // Finishes a file still open from before, so that its header gets its sizes and its handle is
    // released.
    Close();
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    unsigned char h[44];
    // The length is not known yet; this header holds the first 44 bytes until Close writes over it
    // with the real size.
    Header(h, sampleRate, 0);
    std::fwrite(h, 1, sizeof h, file_);
    rate_ = sampleRate;
    frames_ = 0;
    failed_ = false;
    return true;
}

void WavWriter::Write(const float* interleaved, int frames) {
    if (!file_ || frames <= 0) return;
    buffer_.resize(static_cast<size_t>(frames) * 2);
    for (size_t i = 0; i < buffer_.size(); ++i) {
        // Mixed sources can add up beyond full scale, and the clamp keeps the scaled value within
        // 16 bits.
        const float v = interleaved[i] < -1.0f ? -1.0f : (interleaved[i] > 1.0f ? 1.0f : interleaved[i]);
        buffer_[i] = static_cast<std::int16_t>(std::lrintf(v * 32767.0f));
    }
    // Samples are written little-endian, as this machine keeps them.
    if (std::fwrite(buffer_.data(), sizeof(std::int16_t), buffer_.size(), file_) != buffer_.size())
        failed_ = true;
    frames_ += frames;
}

bool WavWriter::Close() {
    // With no file open this repeats the last result, so the destructor may follow an explicit
    // Close.
    if (!file_) return !failed_;
    unsigned char h[44];
    Header(h, rate_, static_cast<std::uint32_t>(frames_ * 4));
    std::fseek(file_, 0, SEEK_SET);
    if (std::fwrite(h, 1, sizeof h, file_) != sizeof h) failed_ = true;
    // fclose writes out what is still buffered, so a full disk may show only here.
    if (std::fclose(file_) != 0) failed_ = true;
    file_ = nullptr;
    return !failed_;
}

}  // namespace eng

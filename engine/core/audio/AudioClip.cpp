// Clip decoding through libsndfile: the whole file at once, as floats or converted block by block to 16-bit.
#include "engine/core/audio/AudioClip.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>

#include "engine/core/audio/Audio.h"

namespace eng {
namespace {
// LoadFile reads this on each call, so a change affects later loads only; clips already built keep
// the form they have.
AudioClip::Storage gStorage = AudioClip::Storage::Float;

// Turns sample frames into interleaved values: 4096 stereo frames are 8192 values.
std::size_t Count(sf_count_t frames, int channels) {
    return static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels);
}
}  // namespace

void AudioClip::SetStorage(Storage storage) { gStorage = storage; }
AudioClip::Storage AudioClip::storage() { return gStorage; }

// The clamp comes before the scaling because a decoded float may lie beyond full scale, and 1.5 *
// 32767 would not fit 16 bits. The scale is symmetric: -1 becomes -32767, matching the 1/32767 the
// mixer multiplies by.
std::int16_t AudioClip::ToPcm16(float sample) {
    return static_cast<std::int16_t>(std::lrintf(std::clamp(sample, -1.0f, 1.0f) * 32767.0f));
}

// Relies on the field order in the class: channels_ is set before frames_ divides by it, and
// frames_ reads the vector's size before floats_ takes it over. The division drops an incomplete
// last frame, so 7 stereo values count as 3 frames.
AudioClip::AudioClip(std::string name, int frequency, int channels, std::vector<float> interleaved)
    : name_(std::move(name)),
      frequency_(frequency > 0 ? frequency : 1),
      channels_(channels > 0 ? channels : 1),
      frames_(static_cast<int>(interleaved.size() / static_cast<size_t>(channels_))),
      floats_(std::move(interleaved)) {}

AudioClip::AudioClip(std::string name, int frequency, int channels, std::vector<std::int16_t> interleaved)
    : name_(std::move(name)),
      frequency_(frequency > 0 ? frequency : 1),
      channels_(channels > 0 ? channels : 1),
      frames_(static_cast<int>(interleaved.size() / static_cast<size_t>(channels_))),
      pcm16_(std::move(interleaved)) {}

// Swapping with an empty temporary gives the memory back, which clear() would not. Pointers taken
// earlier from data() or pcm16() dangle afterwards; both now return null, which sends MixOne to
// Skip.
void AudioClip::ReleaseSamples() {
    std::vector<float>().swap(floats_);
    std::vector<std::int16_t>().swap(pcm16_);
}

AudioClip::AudioClip(std::string name, int frequency, int channels, int frames)
    : name_(std::move(name)),
      frequency_(frequency > 0 ? frequency : 1),
      channels_(channels > 0 ? channels : 1),
      frames_(frames > 0 ? frames : 0) {}

AudioClip::~AudioClip() {
    if (backendBuffer != 0) Audio::ReleaseClip(*this);
}

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::string& path, const std::string& name,
                                               std::string& error) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (file == nullptr) {
        error = path + ": " + sf_strerror(nullptr);
        return nullptr;
    }
    if (info.channels <= 0 || info.channels > 2) {
        sf_close(file);
        error = path + ": no mono or stereo samples";
        return nullptr;
    }
    // Opening the file has already filled in the header fields, so no sample is decoded here and
    // the length is the one the header gives.
    if (gStorage == Storage::LengthOnly) {
        sf_close(file);
        if (info.frames <= 0) {
            error = path + ": no mono or stereo samples";
            return nullptr;
        }
        return std::make_shared<AudioClip>(name, info.samplerate, info.channels,
                                           static_cast<int>(info.frames));
    }
    std::vector<float> floats;
    std::vector<std::int16_t> pcm16;
    sf_count_t read = 0;
    if (gStorage == Storage::Float) {
        floats.resize(Count(info.frames, info.channels));
        read = sf_readf_float(file, floats.data(), info.frames);
    } else {
        // Through a small float block, so the whole clip never exists as floats.
        constexpr sf_count_t BLOCK = 4096;
        pcm16.resize(Count(info.frames, info.channels));
        std::vector<float> block(Count(BLOCK, info.channels));
        while (read < info.frames) {
            // The min keeps the last block inside pcm16: 10000 frames arrive as 4096, 4096 and
            // 1808.
            const sf_count_t got = sf_readf_float(file, block.data(), std::min(BLOCK, info.frames - read));
            // A file that ends early keeps what was decoded so far; only a load with no frames at
            // all fails below.
            if (got <= 0) break;
            std::transform(block.begin(),
                           block.begin() + static_cast<std::ptrdiff_t>(Count(got, info.channels)),
                           pcm16.begin() + static_cast<std::ptrdiff_t>(Count(read, info.channels)), ToPcm16);
            read += got;
        }
    }
    sf_close(file);
    if (read <= 0) {
        error = path + ": no mono or stereo samples";
        return nullptr;
    }
    if (gStorage == Storage::Float) {
        // The constructor derives the length from the vector's size, so unread zeros left at the
        // end would play as silence.
        floats.resize(Count(read, info.channels));
        return std::make_shared<AudioClip>(name, info.samplerate, info.channels, std::move(floats));
    }
    pcm16.resize(Count(read, info.channels));
    return std::make_shared<AudioClip>(name, info.samplerate, info.channels, std::move(pcm16));
}

}  // namespace eng

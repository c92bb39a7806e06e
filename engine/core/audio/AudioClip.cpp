// Clip decoding through libsndfile: the whole file at once, as floats.
#include "engine/core/audio/AudioClip.h"

#include <sndfile.h>

#include "engine/core/audio/Audio.h"

namespace eng {

AudioClip::AudioClip(std::string name, int frequency, int channels, std::vector<float> interleaved)
    : name_(std::move(name)),
      frequency_(frequency > 0 ? frequency : 1),
      channels_(channels > 0 ? channels : 1),
      frames_(static_cast<int>(interleaved.size() / static_cast<size_t>(channels_))),
      data_(std::move(interleaved)) {}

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
    std::vector<float> samples(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
    const sf_count_t read = sf_readf_float(file, samples.data(), info.frames);
    sf_close(file);
    if (read <= 0 || info.channels <= 0 || info.channels > 2) {
        error = path + ": no mono or stereo samples";
        return nullptr;
    }
    samples.resize(static_cast<size_t>(read) * static_cast<size_t>(info.channels));
    return std::make_shared<AudioClip>(name, info.samplerate, info.channels, std::move(samples));
}

}  // namespace eng

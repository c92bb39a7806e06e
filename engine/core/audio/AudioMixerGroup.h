// A named output group of the mixer ("Bgm", "Se"): every source routed to it is scaled by its volume.
#pragma once
#include <string>

namespace eng {

class AudioMixerGroup {
public:
    // The group of that name, made on first use; groups live for the run.
    static AudioMixerGroup* Get(const std::string& name);

    const std::string& name() const { return name_; }
    // Linear factor, 1 by default.
    float volume() const { return volume_; }
    void SetVolume(float v) { volume_ = v < 0 ? 0 : v; }

    explicit AudioMixerGroup(std::string name) : name_(std::move(name)) {}

private:
    std::string name_;
    float volume_ = 1.0f;
};

}  // namespace eng

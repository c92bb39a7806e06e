// The run's output groups, kept by name.
#include "engine/core/audio/AudioMixerGroup.h"

#include <map>
#include <memory>

namespace eng {

AudioMixerGroup* AudioMixerGroup::Get(const std::string& name) {
    static std::map<std::string, std::unique_ptr<AudioMixerGroup>> groups;
    auto& slot = groups[name];
    if (!slot) slot = std::make_unique<AudioMixerGroup>(name);
    return slot.get();
}

}  // namespace eng

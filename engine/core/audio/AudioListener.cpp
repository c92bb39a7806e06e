// The most recently enabled listener wins, as when a scene brings its own camera.
#include "engine/core/audio/AudioListener.h"

#include <algorithm>
#include <vector>

#include "engine/core/scene/Object.h"

namespace eng {
namespace {
std::vector<Ref<AudioListener>>& Listeners() {
    static std::vector<Ref<AudioListener>> list;
    return list;
}
}  // namespace

AudioListener* AudioListener::Current() {
    auto& list = Listeners();
    while (!list.empty() && list.back().get() == nullptr) list.pop_back();
    return list.empty() ? nullptr : list.back().get();
}

void AudioListener::OnEnable() { Listeners().push_back(this); }

void AudioListener::OnDisable() {
    auto& list = Listeners();
    std::erase_if(list,
                  [this](const Ref<AudioListener>& l) { return l.get() == this || l.get() == nullptr; });
}

}  // namespace eng

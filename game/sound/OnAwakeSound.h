// Plays a 3D sound on its own object once, when it starts; a looping one lasts as long as the object.
#pragma once
#include <memory>

#include "engine/core/scene/Component.h"
#include "sound/SoundData.h"

namespace CommonLibrary {

class OnAwakeSound : public eng::Component {
public:
    OnAwakeSound(std::shared_ptr<SoundData> sound = nullptr, bool looping = false)
        : soundData(std::move(sound)), loop(looping) {}
    std::shared_ptr<SoundData> soundData;
    bool loop;
    void Start() override;
    std::string TypeName() const override { return "CommonLibrary::OnAwakeSound"; }
};

}  // namespace CommonLibrary

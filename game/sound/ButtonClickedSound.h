// Plays a given sound on every click of its button, however close the clicks.
#pragma once
#include <memory>

#include "engine/core/scene/Component.h"
#include "sound/SoundData.h"

namespace CommonLibrary {

class ButtonClickedSound : public eng::Component {
public:
    explicit ButtonClickedSound(std::shared_ptr<SoundData> sound = nullptr) : soundData(std::move(sound)) {}
    std::shared_ptr<SoundData> soundData;
    void Start() override;
    std::string TypeName() const override { return "CommonLibrary::ButtonClickedSound"; }
};

}  // namespace CommonLibrary

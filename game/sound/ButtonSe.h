// Plays one of the standard button sounds when its button is clicked, at most once per 5 frames.
#pragma once
#include "engine/core/scene/Component.h"
#include "sound/SoundEffectManager.h"

namespace CommonLibrary {

class ButtonSe : public eng::Component {
public:
    explicit ButtonSe(SoundEffectManager::SoundEffectType seType = SoundEffectManager::SoundEffectType::Ok)
        : type(seType) {}
    SoundEffectManager::SoundEffectType type;
    void Start() override;
    std::string TypeName() const override { return "CommonLibrary::ButtonSe"; }
};

}  // namespace CommonLibrary

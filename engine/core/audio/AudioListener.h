// The ears of the scene, normally on the camera: 3D sources are heard from its position and facing.
#pragma once
#include "engine/core/scene/Component.h"

namespace eng {

class AudioListener : public Component {
public:
    // The enabled listener added last, or nullptr (3D sources are then heard at full level).
    static AudioListener* Current();
    void OnEnable() override;
    void OnDisable() override;
    std::string TypeName() const override { return "eng::AudioListener"; }
};

}  // namespace eng

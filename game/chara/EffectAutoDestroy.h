// Removes a one-shot effect's object once all of its particles have finished.
#pragma once
#include <vector>

#include "engine/core/scene/Component.h"

namespace eng {
class ParticleSystem;
}

namespace Skirmora {

class EffectAutoDestroy : public eng::Component {
public:
    void Update() override;
    std::string TypeName() const override { return "Skirmora::EffectAutoDestroy"; }

private:
    // The effects start playing as the object wakes; the first update only lets them begin.
    bool seenFirstUpdate = false;
    // Reused every frame, so the check itself does not allocate.
    std::vector<eng::ParticleSystem*> effects;
};

}  // namespace Skirmora

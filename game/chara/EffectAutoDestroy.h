// Puts a one-shot effect away once all of its particles have finished: back to its pool, or destroyed
// when it came from none.
#pragma once
#include <vector>

#include "engine/core/scene/Component.h"

namespace eng {
class ParticleSystem;
}

namespace Skirmora {

class EffectPool;

class EffectAutoDestroy : public eng::Component {
public:
    void Update() override;
    std::string TypeName() const override { return "Skirmora::EffectAutoDestroy"; }

    // The pool it goes back to once finished; nullptr for an effect made straight from its template.
    EffectPool* Pool() const;

private:
    friend class EffectPool;

    // The particle systems of the object and below, found once: a template builds them all at once.
    void CollectEffects();
    // Back to how a new copy starts, for the pool to show it again.
    void ResetForReuse();

    // The effects start playing as the object wakes; the first update only lets them begin.
    bool seenFirstUpdate = false;
    bool collected = false;
    std::vector<eng::Ref<eng::ParticleSystem>> effects;
    eng::Ref<EffectPool> pool;
    // Which of the pool's lists takes it back.
    int poolList = -1;
};

}  // namespace Skirmora

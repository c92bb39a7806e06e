// A pooled one-shot effect: the particle destructor's watch, ending back in its pool instead of destroyed
// (an effect made straight from its template is destroyed as any particle effect is).
#pragma once
#include <string>

#include "common/ParticleDestructor.h"

namespace Skirmora {

class EffectPool;

class EffectAutoDestroy : public CommonLibrary::ParticleDestructor {
public:
    void Start() override;
    void Update() override;
    std::string TypeName() const override { return "Skirmora::EffectAutoDestroy"; }

    // The pool it goes back to once finished; nullptr for an effect made straight from its template.
    EffectPool* Pool() const;

protected:
    void OnParticlesFinished() override;

private:
    friend class EffectPool;

    // The particle systems of the object and below, found once: a template builds them all at once.
    void CollectEffects();
    // Back to how a new copy starts, for the pool to show it again.
    void ResetForReuse();

    // The effects start playing as the object wakes; the first update only lets them begin.
    bool seenFirstUpdate = false;
    eng::Ref<EffectPool> pool;
    // Which of the pool's lists takes it back.
    int poolList = -1;
};

}  // namespace Skirmora

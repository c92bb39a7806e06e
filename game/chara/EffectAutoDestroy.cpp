// Finds the effect's particle systems once and hands a finished effect back to its pool.
#include "chara/EffectAutoDestroy.h"

#include "chara/EffectPool.h"
#include "engine/core/render/ParticleSystem.h"
#include "engine/core/scene/GameObject.h"

namespace Skirmora {

EffectPool* EffectAutoDestroy::Pool() const { return pool.get(); }

void EffectAutoDestroy::CollectEffects() {
    particlesFound = true;
    particles.clear();
    std::vector<eng::ParticleSystem*> found;
    gameObject().GetComponentsInChildren<eng::ParticleSystem>(found, true);
    for (eng::ParticleSystem* effect : found) particles.emplace_back(effect);
}

void EffectAutoDestroy::ResetForReuse() {
    seenFirstUpdate = false;
    Rearm();
    // Stopped and emptied, so each system starts over as the object wakes, as a new copy would.
    for (auto& ref : particles) {
        if (eng::ParticleSystem* effect = ref.get()) {
            effect->Stop();
            effect->Clear();
        }
    }
}

void EffectAutoDestroy::Start() {
    if (!particlesFound) CollectEffects();
}

void EffectAutoDestroy::Update() {
    if (!seenFirstUpdate) {
        seenFirstUpdate = true;
        return;
    }
    if (!particlesFound) CollectEffects();
    ParticleDestructor::Update();
}

void EffectAutoDestroy::OnParticlesFinished() {
    if (EffectPool* home = pool.get())
        home->Return(*this);
    else
        ParticleDestructor::OnParticlesFinished();
}

}  // namespace Skirmora

// Checks the effect's particle systems each frame and puts the effect away once none plays.
#include "chara/EffectAutoDestroy.h"

#include "chara/EffectPool.h"
#include "engine/core/render/ParticleSystem.h"
#include "engine/core/scene/GameObject.h"

namespace Skirmora {

EffectPool* EffectAutoDestroy::Pool() const { return pool.get(); }

void EffectAutoDestroy::CollectEffects() {
    collected = true;
    effects.clear();
    std::vector<eng::ParticleSystem*> found;
    gameObject().GetComponentsInChildren<eng::ParticleSystem>(found, true);
    for (eng::ParticleSystem* effect : found) effects.emplace_back(effect);
}

void EffectAutoDestroy::ResetForReuse() {
    seenFirstUpdate = false;
    // Stopped and emptied, so each system starts over as the object wakes, as a new copy would.
    for (auto& ref : effects) {
        if (eng::ParticleSystem* effect = ref.get()) {
            effect->Stop();
            effect->Clear();
        }
    }
}

void EffectAutoDestroy::Update() {
    if (!seenFirstUpdate) {
        seenFirstUpdate = true;
        return;
    }
    if (!collected) CollectEffects();
    for (auto& ref : effects)
        if (eng::ParticleSystem* effect = ref.get(); effect && effect->IsPlaying()) return;
    if (EffectPool* home = pool.get())
        home->Return(*this);
    else
        eng::GameObject::Destroy(&gameObject());
}

}  // namespace Skirmora

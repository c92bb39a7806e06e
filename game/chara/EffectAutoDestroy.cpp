// Checks the effect's particle systems each frame.
#include "chara/EffectAutoDestroy.h"

#include <vector>

#include "engine/core/render/ParticleSystem.h"
#include "engine/core/scene/GameObject.h"

namespace Skirmora {

void EffectAutoDestroy::Update() {
    if (!seenFirstUpdate) {
        seenFirstUpdate = true;
        return;
    }
    effects.clear();
    gameObject().GetComponentsInChildren<eng::ParticleSystem>(effects, true);
    for (auto* effect : effects)
        if (effect->IsPlaying()) return;
    eng::GameObject::Destroy(&gameObject());
}

}  // namespace Skirmora

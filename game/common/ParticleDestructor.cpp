// The particle watch and the destroy it ends with.
#include "common/ParticleDestructor.h"

namespace CommonLibrary {

void ParticleDestructor::Start() {
    // The flag keeps a repeated Start from listing the same systems twice.
    if (particlesFound) return;
    particlesFound = true;
    for (const auto& c : gameObject().components())
        if (auto* system = dynamic_cast<eng::ParticleSystem*>(c.get())) particles.emplace_back(system);
}

void ParticleDestructor::Update() {
    if (finished) return;
    // A reference that has become empty counts as stopped, and an object without particle systems
    // finishes on its first update.
    for (const auto& ref : particles)
        if (const eng::ParticleSystem* system = ref.get(); system && system->IsPlaying()) return;
    // Set before the call, so an override may Rearm inside it.
    finished = true;
    OnParticlesFinished();
}

void ParticleDestructor::OnParticlesFinished() {
    eng::GameObject* target = destructorTarget.get();
    eng::GameObject::Destroy(target ? target : &gameObject());
}

}  // namespace CommonLibrary

// Drives a particle simulation from its object's placement and the frame's game time.
#include "engine/core/render/ParticleSystem.h"

#include <cmath>

#include "engine/core/base/Time.h"
#include "engine/core/loop/Loop.h"
#include "engine/core/scene/GameObject.h"

namespace eng {

void ParticleSystem::OnEnable() {
    if (!simulation_.Settings().playOnAwake) return;
    simulation_.Clear();
    simulation_.Play();
}

void ParticleSystem::Update() {
    // An idle system has nothing to age and nothing to emit; Play makes it emit from the next update on.
    if (!simulation_.IsPlaying()) return;
    // Headless nothing draws: the effect keeps its timeline (what the game reads) and skips its look.
    if (Loop::presentationSkipped()) {
        if (lookOnly) return;
        simulation_.SetTimelineOnly(true);
        simulation_.Update(Time::deltaTime(), Vec3(0), QuatIdentity());
        return;
    }
    simulation_.SetTimelineOnly(false);
    const Transform& t = transform();
    const Vec3 s = t.lossyScale();
    simulation_.SetScale(scale * std::abs(s.x));
    simulation_.Update(Time::deltaTime(), t.position(), t.rotation());
}

}  // namespace eng

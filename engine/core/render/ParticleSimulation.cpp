// Particle emission and motion; the generator is seeded from the game's one generator at creation.
#include "engine/core/render/ParticleSimulation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/base/Random.h"

namespace eng {
namespace {
constexpr float PI = 3.14159265358979f;
int gDeferDepth = 0;
}  // namespace

ParticleSimulation::DeferSeeds::DeferSeeds() { ++gDeferDepth; }
ParticleSimulation::DeferSeeds::~DeferSeeds() { --gDeferDepth; }

ParticleSimulation::ParticleSimulation(const ParticleSettings& s, std::uint64_t seed) : settings(s) {
    // A private stream keeps the game's own sequence independent of how many particles a frame emits.
    seedPending = seed == 0 && gDeferDepth > 0;
    rng = (seed != 0 ? seed : seedPending ? 0 : Random::NextU64()) | 1u;
    particles.reserve(static_cast<std::size_t>(std::max(settings.maxParticles, 0)));
    lives.reserve(particles.capacity());
}

void ParticleSimulation::DrawSeed() {
    if (!seedPending) return;
    seedPending = false;
    rng = Random::NextU64() | 1u;
}

void ParticleSimulation::SetSettings(const ParticleSettings& newSettings) {
    const bool capacityChanged = newSettings.maxParticles != settings.maxParticles;
    settings = newSettings;
    if (capacityChanged) {
        particles.clear();
        particles.shrink_to_fit();
        particles.reserve(static_cast<std::size_t>(std::max(settings.maxParticles, 0)));
        lives.clear();
        lives.shrink_to_fit();
        lives.reserve(particles.capacity());
    }
}

void ParticleSimulation::Play() {
    emitting = true;
    burstPending = true;
    cycleTime = 0.0f;
    emitCarry = 0.0f;
}

void ParticleSimulation::Stop() {
    emitting = false;
    burstPending = false;
}

void ParticleSimulation::Clear() {
    particles.clear();
    lives.clear();
}

void ParticleSimulation::SetTimelineOnly(bool on) {
    if (on == timelineOnly) return;
    timelineOnly = on;
    // Particles of the other kind would be drawn without a place, or have none to be drawn at.
    Clear();
}

float ParticleSimulation::Next01() {
    // xorshift64*: quick, and good enough for where sparks fly.
    rng ^= rng >> 12;
    rng ^= rng << 25;
    rng ^= rng >> 27;
    return static_cast<float>((rng * 2685821657736338717ull) >> 40) / static_cast<float>(1u << 24);
}

void ParticleSimulation::EmitTimeline(int count) {
    // The draws of Emit in the same order, so a particle lives exactly as long as it would drawn; only
    // the lifetime is kept.
    const std::size_t capacity = static_cast<std::size_t>(std::max(settings.maxParticles, 0));
    int before = 0;
    switch (settings.shape) {
        case EmitterShape::Point:
            before = 3;
            break;  // direction (2), speed
        case EmitterShape::Sphere:
            before = 4;
            break;  // direction (2), offset, speed
        case EmitterShape::Cone:
            before = 4;
            break;  // direction (2), offset, speed
        case EmitterShape::Ring:
            before = 2;
            break;  // direction, speed
    }
    for (int i = 0; i < count && lives.size() < capacity; ++i) {
        for (int k = 0; k < before; ++k) Next01();
        const float lifetime = std::max(Between(settings.lifetimeMin, settings.lifetimeMax), 1e-3f);
        for (int k = 0; k < 3; ++k) Next01();  // size, rotation, spin
        lives.push_back({0.0f, lifetime});
    }
}

void ParticleSimulation::Emit(int count, const glm::vec3& emitterPosition, const glm::quat& emitterRotation) {
    // A copy nobody drew a seed for still gets one of the game's, if later than it should have.
    if (seedPending && count > 0) DrawSeed();
    if (timelineOnly) {
        EmitTimeline(count);
        return;
    }
    const std::size_t capacity = static_cast<std::size_t>(std::max(settings.maxParticles, 0));
    for (int i = 0; i < count && particles.size() < capacity; ++i) {
        glm::vec3 offset(0.0f), dir(0.0f, 1.0f, 0.0f);
        const float phi = Next01() * 2.0f * PI;
        switch (settings.shape) {
            case EmitterShape::Point:
            case EmitterShape::Sphere: {
                const float z = Between(-1.0f, 1.0f);
                const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
                dir = glm::vec3(r * std::cos(phi), z, r * std::sin(phi));
                if (settings.shape == EmitterShape::Sphere) offset = dir * settings.shapeRadius * Next01();
                break;
            }
            case EmitterShape::Cone: {
                const float a = glm::radians(settings.coneAngle) * std::sqrt(Next01());
                dir = glm::vec3(std::sin(a) * std::cos(phi), std::cos(a), std::sin(a) * std::sin(phi));
                offset = glm::vec3(std::cos(phi), 0.0f, std::sin(phi)) * settings.shapeRadius * Next01();
                break;
            }
            case EmitterShape::Ring:
                dir = glm::vec3(std::cos(phi), 0.0f, std::sin(phi));
                offset = dir * settings.shapeRadius;
                break;
        }
        Particle p;
        const glm::vec3 localPos = offset * scale;
        const glm::vec3 localVel = dir * Between(settings.speedMin, settings.speedMax) * scale;
        if (settings.worldSpace) {
            p.position = emitterPosition + emitterRotation * localPos;
            p.velocity = emitterRotation * localVel;
        } else {
            p.position = localPos;
            p.velocity = localVel;
        }
        p.lifetime = std::max(Between(settings.lifetimeMin, settings.lifetimeMax), 1e-3f);
        p.size = Between(settings.sizeMin, settings.sizeMax) * scale;
        p.rotation = Next01() * 2.0f * PI;
        p.spin = Between(settings.spinMin, settings.spinMax);
        particles.push_back(p);
    }
}

void ParticleSimulation::Update(float dt, const glm::vec3& emitterPosition,
                                const glm::quat& emitterRotation) {
    if (dt < 0.0f) dt = 0.0f;
    // Age and move the living first, so particles born this frame start at their birth place.
    for (std::size_t i = 0; i < lives.size();) {
        Life& l = lives[i];
        l.age += dt;
        if (l.age >= l.lifetime) {
            l = lives.back();
            lives.pop_back();
            continue;
        }
        ++i;
    }
    const float damping = std::max(0.0f, 1.0f - settings.drag * dt);
    for (std::size_t i = 0; i < particles.size();) {
        Particle& p = particles[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            p = particles.back();
            particles.pop_back();
            continue;
        }
        p.velocity = (p.velocity + settings.gravity * dt) * damping;
        p.position += p.velocity * dt;
        p.rotation += p.spin * dt;
        ++i;
    }
    if (!emitting) return;
    if (burstPending) {
        burstPending = false;
        Emit(settings.burstCount, emitterPosition, emitterRotation);
    }
    float remaining = dt;
    // A frame may span the end of a cycle: emit up to the end, then loop or stop.
    while (emitting && remaining > 0.0f) {
        const float step = std::min(remaining, std::max(settings.duration - cycleTime, 0.0f));
        emitCarry += settings.rateOverTime * step;
        const int count = static_cast<int>(emitCarry);
        emitCarry -= static_cast<float>(count);
        Emit(count, emitterPosition, emitterRotation);
        cycleTime += step;
        remaining -= step;
        if (cycleTime >= settings.duration) {
            if (settings.looping && settings.duration > 0.0f) {
                cycleTime = 0.0f;
                Emit(settings.burstCount, emitterPosition, emitterRotation);
            } else {
                emitting = false;
            }
        }
    }
}

Color ParticleSimulation::ColorOf(const Particle& p) const {
    const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    const Color& a = settings.colorStart;
    const Color& b = settings.colorEnd;
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

float ParticleSimulation::SizeOf(const Particle& p) const {
    const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    return p.size * (1.0f + (settings.sizeEndFactor - 1.0f) * t);
}

}  // namespace eng

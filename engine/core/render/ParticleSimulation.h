// One particle emitter's simulation (emission, motion, colour and size over life); headless, drawn elsewhere.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/base/Color.h"
#include "engine/core/scene/Math.h"

namespace eng {

// The sprite each particle is drawn with.
enum class ParticleSprite { Circle, Star, Ring, Spark };
// Where new particles start and which way they fly.
enum class EmitterShape { Point, Sphere, Cone, Ring };

struct ParticleSettings {
    float duration = 1.0f;  // seconds of one emission cycle
    bool looping = true;
    bool playOnAwake = true;     // a ParticleSystem starts playing whenever its object becomes active
    float rateOverTime = 10.0f;  // particles per second while emitting
    int burstCount = 0;          // particles emitted at once at the start of each cycle
    float lifetimeMin = 1.0f, lifetimeMax = 1.0f;  // seconds
    float speedMin = 1.0f, speedMax = 1.0f;        // world units per second
    float sizeMin = 0.2f, sizeMax = 0.2f;          // world units across
    float sizeEndFactor = 1.0f;                    // size at the end of life relative to the start
    Color colorStart = Color::White();
    Color colorEnd{1.0f, 1.0f, 1.0f, 0.0f};  // colour over life runs linearly to this
    glm::vec3 gravity{0.0f};                 // world units per second², unscaled
    float drag = 0.0f;                       // share of the speed lost per second
    float spinMin = 0.0f, spinMax = 0.0f;    // radians per second
    EmitterShape shape = EmitterShape::Sphere;
    float shapeRadius = 0.0f;  // world units
    float coneAngle = 25.0f;   // degrees off the emitter's up axis
    ParticleSprite sprite = ParticleSprite::Circle;
    bool additive = true;
    bool worldSpace = true;  // particles stay where they were emitted when the emitter moves
    int maxParticles = 128;
};

struct Particle {
    glm::vec3 position{0.0f};  // world space, or emitter space when not worldSpace
    glm::vec3 velocity{0.0f};
    float age = 0.0f;
    float lifetime = 1.0f;
    float size = 0.2f;
    float rotation = 0.0f;
    float spin = 0.0f;
};

// The particle store has a fixed capacity, so a warm emitter never allocates. A new simulation is idle
// until Play().
class ParticleSimulation {
public:
    // `seed` 0 draws the private stream's seed from the game's generator; anything else is used as is
    // (effects that are not part of the game, so the game's sequence stays untouched).
    explicit ParticleSimulation(const ParticleSettings& settings = {}, std::uint64_t seed = 0);

    // While one is alive, simulations made with seed 0 leave their draw to DrawSeed(): an effect made
    // ahead of need (a pooled copy) then takes its seed when first handed out, at the point of the
    // game's sequence where making it then would have drawn it.
    class DeferSeeds {
    public:
        DeferSeeds();
        ~DeferSeeds();
        DeferSeeds(const DeferSeeds&) = delete;
        DeferSeeds& operator=(const DeferSeeds&) = delete;
    };
    // Draws a seed left pending by DeferSeeds from the game's generator; nothing when none is pending.
    void DrawSeed();
    bool SeedPending() const { return seedPending; }

    const ParticleSettings& Settings() const { return settings; }
    // Changing the capacity clears the living particles.
    void SetSettings(const ParticleSettings& newSettings);

    // Starts a new cycle (bursting again); living particles stay.
    void Play();
    // Stops emitting; the living particles finish their lives.
    void Stop();
    void Clear();
    // Emitting, or any particle still alive.
    bool IsPlaying() const { return emitting || !particles.empty() || !lives.empty(); }
    // Particles alive, drawn or timeline only.
    std::size_t ParticleCount() const { return particles.size() + lives.size(); }
    bool IsEmitting() const { return emitting; }
    // Looping off lets the current cycle finish, after which emission stops.
    void SetLooping(bool looping) { settings.looping = looping; }
    // Multiplies size, speed and emitter radius of particles emitted from now on.
    void SetScale(float value) { scale = value; }
    float Scale() const { return scale; }

    // Timeline only: particles are born and die exactly as drawn ones do (same draws, same lifetimes), so
    // IsPlaying() and the emission cycle keep their timing, but they get no place, motion, size or look.
    // For where nothing draws; switching clears the living particles.
    void SetTimelineOnly(bool on);
    bool TimelineOnly() const { return timelineOnly; }

    // Advances by `dt` seconds with the emitter at this place (world space; unread when timeline only).
    void Update(float dt, const glm::vec3& emitterPosition, const glm::quat& emitterRotation);

    std::span<const Particle> Particles() const { return particles; }
    Color ColorOf(const Particle& p) const;
    float SizeOf(const Particle& p) const;

private:
    void Emit(int count, const glm::vec3& emitterPosition, const glm::quat& emitterRotation);
    void EmitTimeline(int count);
    float Next01();
    float Between(float a, float b) { return a + (b - a) * Next01(); }

    ParticleSettings settings;
    std::vector<Particle> particles;
    // Timeline only, the living particles' ages and lifetimes, kept in the same order as drawn ones are.
    struct Life {
        float age;
        float lifetime;
    };
    std::vector<Life> lives;
    bool emitting = false;
    bool burstPending = false;
    float cycleTime = 0.0f;
    float emitCarry = 0.0f;
    float scale = 1.0f;
    bool timelineOnly = false;
    bool seedPending = false;
    std::uint64_t rng;
};

}  // namespace eng

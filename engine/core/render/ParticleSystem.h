// A particle effect on a scene object: simulated every frame on game time; headless only its timeline,
// and nothing of an effect that is only looked at.
#pragma once
#include "engine/core/render/ParticleSimulation.h"
#include "engine/core/scene/Component.h"

namespace eng {

class ParticleSystem : public Component {
public:
    // `seed` as ParticleSimulation takes it: 0 draws from the game's generator.
    explicit ParticleSystem(const ParticleSettings& settings = {}, std::uint64_t seed = 0)
        : simulation_(settings, seed) {}

    const ParticleSettings& settings() const { return simulation_.Settings(); }
    void SetSettings(const ParticleSettings& s) { simulation_.SetSettings(s); }

    void Play() { simulation_.Play(); }
    // Stops emitting; the particles alive finish their lives, after which IsPlaying() is false.
    void Stop() { simulation_.Stop(); }
    void Clear() { simulation_.Clear(); }
    bool IsPlaying() const { return simulation_.IsPlaying(); }
    bool IsEmitting() const { return simulation_.IsEmitting(); }
    // Looping off: the current cycle finishes and emission stops.
    void SetLooping(bool looping) { simulation_.SetLooping(looping); }
    // Size, speed and emitter radius multiplier, on top of the object's own scale.
    float scale = 1.0f;
    // For an effect that is only looked at, whose timeline nothing reads: where nothing draws (headless)
    // it is not advanced at all, so its IsPlaying() and particles then stay as they were.
    bool lookOnly = false;

    const ParticleSimulation& simulation() const { return simulation_; }
    // See ParticleSimulation::DeferSeeds.
    void DrawSeed() { simulation_.DrawSeed(); }

    // Becoming active restarts the effect when it plays on awake (a pooled effect replays on reuse).
    void OnEnable() override;
    void Update() override;

private:
    ParticleSimulation simulation_;
};

}  // namespace eng

// Particle emission over time, stopping, looping off, capacity, colour and size over life, scale.
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/base/Random.h"
#include "engine/core/loop/Loop.h"
#include "engine/core/render/ParticleSimulation.h"
#include "engine/core/render/ParticleSystem.h"
#include "engine/core/scene/GameObject.h"
#include "support/Harness.h"

using namespace eng;

namespace {
const Vec3 ORIGIN(0.0f);
// The real part comes first, so this is the identity rotation.
const Quat NO_TURN(1, 0, 0, 0);

// The baseline for tests that count particles: a life of 100 s outlasts the seconds they simulate,
// so nothing dies unless a test shortens it, and with no steady rate a test turns on just the
// emission it measures.
ParticleSettings LongLived() {
    ParticleSettings s;
    s.lifetimeMin = s.lifetimeMax = 100.0f;
    s.rateOverTime = 0.0f;
    s.duration = 1.0f;
    s.maxParticles = 1000;
    return s;
}

void Advance(ParticleSimulation& sim, float seconds, float dt = 0.05f) {
    for (float t = 0; t < seconds - 1e-4f; t += dt) sim.Update(dt, ORIGIN, NO_TURN);
}
}  // namespace

// At this rate a playing emitter would have made about 20 particles within the second, so the
// empty store shows that updates before Play emit nothing.
TEST(ParticleSimulation, IsIdleUntilPlayed) {
    ParticleSettings s = LongLived();
    s.rateOverTime = 20;
    ParticleSimulation sim(s);
    Advance(sim, 1.0f);
    EXPECT_FALSE(sim.IsPlaying());
    EXPECT_TRUE(sim.Particles().empty());
}

TEST(ParticleSimulation, EmitsAtItsRateAndBurstsEachCycle) {
    ParticleSettings s = LongLived();
    s.rateOverTime = 20;  // one per 0.05 s step
    s.burstCount = 5;
    ParticleSimulation sim(s);
    sim.Play();
    Advance(sim, 0.5f);
    // The burst of 5 comes at the start of the cycle, then one particle for each of the 10 steps.
    EXPECT_EQ(sim.Particles().size(), 5u + 10u);
    Advance(sim, 0.55f);  // past the end of the first cycle: a second burst
    // 11 more steps make 21 in all, or 1.05 s. That crosses the 1 s duration once, so the total is
    // two bursts and 21 steady births, 31.
    EXPECT_EQ(sim.Particles().size(), 5u + 21u + 5u);
}

TEST(ParticleSimulation, StopLetsTheLivingFinish) {
    ParticleSettings s = LongLived();
    s.lifetimeMin = s.lifetimeMax = 0.5f;
    s.rateOverTime = 20;
    ParticleSimulation sim(s);
    sim.Play();
    Advance(sim, 0.3f);
    // Only 0.3 s have passed of a 0.5 s life, so nothing born so far has died yet.
    const std::size_t alive = sim.Particles().size();
    ASSERT_GT(alive, 0u);
    sim.Stop();
    Advance(sim, 0.1f);
    EXPECT_LE(sim.Particles().size(), alive);
    EXPECT_TRUE(sim.IsPlaying()) << "particles still alive count as playing";
    // Now 0.6 s after the stop, longer than the 0.5 s lifetime, so even a particle born just
    // before it has ended.
    Advance(sim, 0.5f);
    EXPECT_TRUE(sim.Particles().empty());
    EXPECT_FALSE(sim.IsPlaying());
}

TEST(ParticleSimulation, LoopingOffFinishesTheCycleThenStops) {
    ParticleSettings s = LongLived();
    s.lifetimeMin = s.lifetimeMax = 0.2f;
    s.rateOverTime = 20;
    s.duration = 1.0f;
    ParticleSimulation sim(s);
    sim.Play();
    Advance(sim, 0.4f);
    // Switched off 0.4 s into the 1 s cycle; the checks below are at 0.9 s, still inside it, and
    // at 1.05 s, just past it.
    sim.SetLooping(false);
    Advance(sim, 0.5f);
    EXPECT_TRUE(sim.IsEmitting()) << "the cycle has 0.1 s to go";
    Advance(sim, 0.15f);
    EXPECT_FALSE(sim.IsEmitting());
    // Emission has ended, but playing ends with the last particle: 0.25 s outlasts the 0.2 s
    // lifetime.
    Advance(sim, 0.25f);
    EXPECT_FALSE(sim.IsPlaying());
}

TEST(ParticleSimulation, CapacityCapsTheCountWithoutGrowing) {
    ParticleSettings s = LongLived();
    s.maxParticles = 8;
    s.burstCount = 20;
    s.rateOverTime = 100;
    ParticleSimulation sim(s);
    sim.Play();
    // Taken after Play and before the first birth, so growth at any point of the emission would
    // show as a changed address.
    const auto* storage = sim.Particles().data();
    Advance(sim, 3.0f);
    EXPECT_EQ(sim.Particles().size(), 8u);
    EXPECT_EQ(sim.Particles().data(), storage) << "the particle store moved: it allocated";
}

// Uses one particle with fixed size, speed and lifetime, so the values follow by hand: scale 2
// turns size 0.2 into 0.4 and speed 1 into 2.
TEST(ParticleSimulation, ColourAndSizeFollowLifeAndScaleGrowsNewParticles) {
    ParticleSettings s = LongLived();
    s.lifetimeMin = s.lifetimeMax = 1.0f;
    s.burstCount = 1;
    s.sizeMin = s.sizeMax = 0.2f;
    s.sizeEndFactor = 3.0f;
    s.speedMin = s.speedMax = 1.0f;
    s.colorStart = Color{1, 0, 0, 1};
    s.colorEnd = Color{0, 0, 1, 0};
    ParticleSimulation sim(s);
    sim.SetScale(2.0f);
    sim.Play();
    // A step of no length lets the burst out without ageing it, so the checks below see the
    // particle at birth.
    sim.Update(0.0f, ORIGIN, NO_TURN);
    ASSERT_EQ(sim.Particles().size(), 1u);
    EXPECT_FLOAT_EQ(sim.SizeOf(sim.Particles()[0]), 0.4f);
    EXPECT_FLOAT_EQ(glm::length(sim.Particles()[0].velocity), 2.0f);
    // Half of the 1 s life: the colour is midway between red and transparent blue, and the size
    // factor is midway between 1 and 3, which is 2.
    sim.Update(0.5f, ORIGIN, NO_TURN);
    const Particle& p = sim.Particles()[0];
    const Color c = sim.ColorOf(p);
    EXPECT_FLOAT_EQ(c.r, 0.5f);
    EXPECT_FLOAT_EQ(c.b, 0.5f);
    EXPECT_FLOAT_EQ(c.a, 0.5f);
    EXPECT_FLOAT_EQ(sim.SizeOf(p), 0.4f * 2.0f);
    EXPECT_NEAR(glm::length(p.position), 1.0f, 1e-5f) << "half a second at two units a second";
}

TEST(ParticleSimulation, WorldSpaceParticlesStayWhereTheyWereBorn) {
    ParticleSettings s = LongLived();
    s.burstCount = 1;
    s.speedMin = s.speedMax = 0.0f;
    ParticleSimulation world(s);
    // Changed after the first simulation is made, so the two differ in this setting alone.
    s.worldSpace = false;
    ParticleSimulation local(s);
    for (ParticleSimulation* sim : {&world, &local}) {
        sim->Play();
        // Both are born with the emitter at x = 5, and at zero speed nothing but the emitter's
        // move to 9 could shift them. The world one must read 5, the local one 0, its offset from
        // the emitter.
        sim->Update(0.0f, Vec3(5, 0, 0), NO_TURN);
        sim->Update(0.1f, Vec3(9, 0, 0), NO_TURN);
    }
    EXPECT_FLOAT_EQ(world.Particles()[0].position.x, 5.0f);
    EXPECT_FLOAT_EQ(local.Particles()[0].position.x, 0.0f) << "emitter space follows the emitter when drawn";
}

// Adds nothing to the engine fixture; it gives the component tests a suite name of their own.
class ParticleSystemTest : public testing_support::EngineTest {};

TEST_F(ParticleSystemTest, PlaysOnActivationAndReportsWhenDone) {
    ParticleSettings s;
    s.burstCount = 3;
    s.rateOverTime = 0;
    s.duration = 0.2f;
    s.looping = false;
    s.lifetimeMin = s.lifetimeMax = 0.3f;
    auto* go = GameObject::Create("Tap");
    auto* effect = go->AddComponent<ParticleSystem>(s);
    testing_support::StepFrames(2);
    EXPECT_TRUE(effect->IsPlaying());
    EXPECT_EQ(effect->simulation().Particles().size(), 3u);
    // The 0.2 s cycle and the 0.3 s lifetime end within these frames and the two before them.
    testing_support::StepFrames(15);  // half a second of game time
    EXPECT_FALSE(effect->IsPlaying());
    // A pooled effect taken again plays again.
    go->SetActive(false);
    go->SetActive(true);
    testing_support::StepFrames(1);
    EXPECT_TRUE(effect->IsPlaying());
    effect->Stop();
    // The restarted burst lives 0.3 s, so half a second after the stop nothing is left.
    testing_support::StepFrames(15);
    EXPECT_FALSE(effect->IsPlaying());
}

TEST(ParticleSimulation, TimelineOnlyLivesAndDiesExactlyAsTheDrawnOne) {
    // Every shape (each draws a different count of numbers before the lifetime), random lifetimes, a
    // capacity that refuses births, looping off and a stop halfway: frame by frame the same count alive.
    struct Case {
        const char* name;
        EmitterShape shape;
        bool looping;
        int maxParticles;
        bool stopHalfway;
    };
    const Case cases[] = {
        {"point", EmitterShape::Point, true, 64, false},
        {"sphere", EmitterShape::Sphere, false, 64, false},
        {"cone", EmitterShape::Cone, true, 64, true},
        {"ring", EmitterShape::Ring, false, 64, false},
        {"full emitter", EmitterShape::Sphere, true, 5, false},
    };
    for (const Case& c : cases) {
        ParticleSettings s;
        s.shape = c.shape;
        s.looping = c.looping;
        s.maxParticles = c.maxParticles;
        s.duration = 0.7f;
        s.rateOverTime = 25;
        s.burstCount = 4;
        s.lifetimeMin = 0.2f;
        s.lifetimeMax = 0.9f;
        // The same seed gives both the same sequence of numbers. If the timeline skipped or added
        // one draw at a birth, later lifetimes would shift and the counts would part.
        ParticleSimulation drawn(s, 77), timeline(s, 77);
        timeline.SetTimelineOnly(true);
        drawn.Play();
        timeline.Play();
        int playingFrames = 0;
        // 90 frames are 3 s. The cases that end need at most 0.7 + 0.9 = 1.6 s, or 1.9 s when
        // stopped at frame 30, so they finish well inside the loop.
        for (int frame = 0; frame < 90; ++frame) {
            if (c.stopHalfway && frame == 30) {
                drawn.Stop();
                timeline.Stop();
            }
            // The two emitters stand in different places on purpose: position must have no bearing
            // on how many are alive.
            drawn.Update(1.0f / 30.0f, Vec3(1, 2, 3), NO_TURN);
            timeline.Update(1.0f / 30.0f, ORIGIN, NO_TURN);
            ASSERT_EQ(timeline.IsPlaying(), drawn.IsPlaying()) << c.name << " frame " << frame;
            ASSERT_EQ(timeline.ParticleCount(), drawn.ParticleCount()) << c.name << " frame " << frame;
            ASSERT_EQ(drawn.ParticleCount(), drawn.Particles().size());
            playingFrames += drawn.IsPlaying() ? 1 : 0;
        }
        // A looping emitter that is never stopped plays through all the frames, so no end is asked
        // of it.
        if (!c.looping || c.stopHalfway) {
            EXPECT_LT(playingFrames, 90) << c.name << " should have ended";
        }
    }
}

TEST_F(ParticleSystemTest, WhereNothingDrawsAnEffectKeepsOnlyItsTimeline) {
    ParticleSettings s;
    s.burstCount = 3;
    s.rateOverTime = 10;
    s.duration = 0.5f;
    s.looping = false;
    s.lifetimeMin = s.lifetimeMax = 0.3f;
    // Frames an effect made now plays: its duration and the last particle's lifetime, 0.8 s.
    auto framesPlaying = [&](const char* name, bool& timelineOnly) {
        auto* object = GameObject::Create(name);
        object->transform().SetLocalPosition({4, 0, 0});
        auto* effect = object->AddComponent<ParticleSystem>(s, 5);
        int frames = 0;
        for (int frame = 0; frame < 40; ++frame) {
            testing_support::StepFrames(1);
            frames += effect->IsPlaying() ? 1 : 0;
        }
        timelineOnly = effect->simulation().TimelineOnly();
        return frames;
    };
    // Each starts as the opposite of what is expected, so a value the lambda failed to write would
    // fail the test.
    bool drawnTimelineOnly = true, hiddenTimelineOnly = false;
    const int drawn = framesPlaying("Drawn", drawnTimelineOnly);
    Loop::SetPresentationSkipped(true);
    const int hidden = framesPlaying("Hidden", hiddenTimelineOnly);
    EXPECT_FALSE(drawnTimelineOnly);
    EXPECT_TRUE(hiddenTimelineOnly);
    EXPECT_EQ(hidden, drawn);
    // 0.8 s at 30 frames a second is 24 frames; the one-frame tolerance allows for where the first
    // and last steps fall.
    EXPECT_NEAR(drawn, 24, 1);

    // An effect only looked at is left alone where nothing draws, and simulated where something does.
    for (const bool skipped : {true, false}) {
        Loop::SetPresentationSkipped(skipped);
        auto* effect = GameObject::Create("Looks")->AddComponent<ParticleSystem>(s, 5);
        effect->lookOnly = true;
        testing_support::StepFrames(3);
        // When simulated, the burst gives 3, and 10 a second over 3 frames, 0.1 s, gives one more.
        EXPECT_EQ(effect->simulation().ParticleCount(), skipped ? 0u : 4u) << skipped;
    }
}

TEST(ParticleSimulation, ADeferredSeedIsDrawnWhenAskedForAsIfTheEffectWereMadeThen) {
    ParticleSettings s = LongLived();
    s.burstCount = 6;
    // Lifetime and speed need real ranges here: with equal ends, simulations with different seeds
    // would look alike.
    s.lifetimeMin = 0.5f;
    s.lifetimeMax = 3.0f;
    s.speedMin = 1.0f;
    s.speedMax = 4.0f;
    Random::Seed(11);
    const float first = Random::Value();

    // Made while deferring, it leaves the game's sequence where it was.
    Random::Seed(11);
    // Optional, so that the simulation can be made inside the scope below and outlive it.
    std::optional<ParticleSimulation> deferred;
    {
        const ParticleSimulation::DeferSeeds scope;
        deferred.emplace(s);
        EXPECT_FALSE(ParticleSimulation(s, 5).SeedPending());  // its own seed: nothing to draw
    }
    EXPECT_TRUE(deferred->SeedPending());
    EXPECT_FALSE(ParticleSimulation(s).SeedPending());  // the scope is over: drawn at once again
    // The undeferred simulation just above took a draw, so the sequence is set back before the
    // deferred one is measured.
    Random::Seed(11);
    {
        const ParticleSimulation::DeferSeeds scope;
        ParticleSimulation another(s);
    }
    EXPECT_EQ(Random::Value(), first);

    // Drawn later, it takes exactly the draw a copy made at that moment takes.
    Random::Seed(23);
    deferred->DrawSeed();
    deferred->DrawSeed();  // nothing left to draw
    // The next number tells how many were taken before it: matching it after one ordinary
    // construction shows that two DrawSeed calls cost a single draw.
    const float afterDeferred = Random::Value();
    Random::Seed(23);
    ParticleSimulation madeNow(s);
    EXPECT_EQ(Random::Value(), afterDeferred);
    EXPECT_FALSE(deferred->SeedPending());

    deferred->Play();
    madeNow.Play();
    for (int frame = 0; frame < 40; ++frame) {
        deferred->Update(1.0f / 30.0f, ORIGIN, NO_TURN);
        madeNow.Update(1.0f / 30.0f, ORIGIN, NO_TURN);
    }
    // Without this, two empty stores would pass the comparison below unnoticed.
    ASSERT_FALSE(madeNow.Particles().empty());
    ASSERT_EQ(deferred->Particles().size(), madeNow.Particles().size());
    for (std::size_t i = 0; i < madeNow.Particles().size(); ++i) {
        // Compared exactly, without a tolerance: equal seeds and equal steps must give identical
        // results.
        EXPECT_EQ(deferred->Particles()[i].velocity, madeNow.Particles()[i].velocity) << i;
        EXPECT_EQ(deferred->Particles()[i].lifetime, madeNow.Particles()[i].lifetime) << i;
    }
}

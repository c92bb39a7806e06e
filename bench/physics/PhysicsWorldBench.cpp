// Cost of one physics step with a full field (100 tiles, 14 characters, bullets, dead area) and of sphere
// casts. The characters are capsules (Bullet's general step) or, as in the game, two stacked spheres, which
// step through the arena's own contact solver or, for comparison on the same frames, Bullet's.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/core/physics/PhysicsWorld.h"

namespace {

using namespace eng;

constexpr float STEP = 0.02f;
constexpr int FIELD_LAYER = 3;

struct Match {
    PhysicsWorld world;
    std::vector<BodyId> tiles;
    std::vector<BodyId> charas;
    std::vector<BodyId> bullets;
    int step = 0;

    enum class Bodies { Capsules, Spheres, SpheresGeneralStep };

    explicit Match(Bodies kind = Bodies::Capsules) {
        world.UseGeneralStep(kind == Bodies::SpheresGeneralStep);
        for (int i = 0; i < 100; ++i) {
            BodyDesc d;
            d.type = BodyType::Kinematic;
            d.position = {float(i % 10) * 2.0f - 9.0f, -0.25f, float(i / 10) * 2.0f - 9.0f};
            tiles.push_back(world.CreateBody(d));
            ColliderDesc box = ColliderDesc::Box({1.0f, 0.25f, 1.0f});
            box.layer = FIELD_LAYER;
            box.userId = 1000 + i;
            world.AddCollider(tiles.back(), box);
        }
        for (int i = 0; i < 14; ++i) {
            BodyDesc d;
            d.position = {float(i % 5) * 3.0f - 6.0f, 0.0f, float(i / 5) * 3.0f - 3.0f};
            d.lockRotation = glm::bvec3(true);
            charas.push_back(world.CreateBody(d));
            if (kind == Bodies::Capsules) {
                ColliderDesc capsule = ColliderDesc::Capsule(0.5f, 2.0f);
                capsule.center = {0.0f, 1.0f, 0.0f};
                capsule.userId = i + 1;
                world.AddCollider(charas.back(), capsule);
            } else {
                for (float y : {0.5f, 1.5f}) {
                    ColliderDesc sphere = ColliderDesc::Sphere(0.5f);
                    sphere.center = {0.0f, y, 0.0f};
                    sphere.userId = i + 1;
                    world.AddCollider(charas.back(), sphere);
                }
            }
            ColliderDesc feet = ColliderDesc::Sphere(0.2f);
            feet.isTrigger = true;
            feet.userId = 100 + i;
            world.AddCollider(charas.back(), feet);
        }
        for (int i = 0; i < 4; ++i) {
            BodyDesc d;
            d.type = BodyType::Kinematic;
            d.position = {-9.0f, 1.0f, float(i) * 4.0f - 6.0f};
            bullets.push_back(world.CreateBody(d));
            ColliderDesc sphere = ColliderDesc::Sphere(0.8f);
            sphere.isTrigger = true;
            sphere.userId = 200 + i;
            world.AddCollider(bullets.back(), sphere);
        }
        BodyDesc area;
        area.type = BodyType::Static;
        area.position = {0.0f, -20.0f, 0.0f};
        ColliderDesc box = ColliderDesc::Box({50.0f, 5.0f, 50.0f});
        box.isTrigger = true;
        box.userId = 999;
        world.AddCollider(world.CreateBody(area), box);
        for (int i = 0; i < 50; ++i) Step();  // characters settle on the tiles
    }

    // What the game does around a step: bullets fly, three tiles sink for two seconds and come back,
    // characters walk, and one that fell is put back on the field, so every step looks like mid-match.
    void Step() {
        ++step;
        for (std::size_t i = 0; i < bullets.size(); ++i) {
            const float x = std::fmod(0.1f * float(step) + float(i) * 3.0f, 18.0f) - 9.0f;
            world.SetPosition(bullets[i], {x, 1.0f, float(i) * 4.0f - 6.0f});
        }
        const int phase = step % 100;
        for (int i = 0; i < 3; ++i) {
            const BodyId tile = tiles[(step / 100 * 7 + i * 37) % tiles.size()];
            glm::vec3 p = world.Position(tile);
            p.y = phase == 99 ? -0.25f : p.y - 0.05f;
            world.SetPosition(tile, p);
        }
        for (std::size_t i = 0; i < charas.size(); ++i) {
            const glm::vec3 p = world.Position(charas[i]);
            if (p.y < -5.0f) {
                world.SetPosition(charas[i], {p.x * 0.5f, 0.5f, p.z * 0.5f});
                world.SetLinearVelocity(charas[i], glm::vec3(0.0f));
                continue;
            }
            const float a = 0.01f * float(step) + float(i);
            world.SetPosition(charas[i], p + 0.03f * glm::vec3(std::cos(a), 0.0f, std::sin(a)));
        }
        world.Step(STEP);
    }
};

void BM_PhysicsStep(benchmark::State& state) {
    Match match(static_cast<Match::Bodies>(state.range(0)));
    std::size_t events = 0;
    for (auto _ : state) {
        match.Step();
        events += match.world.TriggerEvents().size();
    }
    state.counters["events/step"] = benchmark::Counter(double(events) / double(state.iterations()));
}
// 0: capsules; 1: spheres, the arena's step; 2: spheres, Bullet's step.
BENCHMARK(BM_PhysicsStep)->Arg(0)->Arg(1)->Arg(2);

// The eight ground probes an enemy casts when it looks for the way back to the field.
void BM_BackToStageProbes(benchmark::State& state) {
    Match match;
    const glm::vec3 origin = match.world.Position(match.charas[0]);
    int hits = 0;
    for (auto _ : state) {
        for (int k = 0; k < 8; ++k) {
            const float angle = float(k) * 0.785398f;
            const glm::vec3 candidate =
                origin + glm::vec3(std::cos(angle) * 3.0f, 0.0f, std::sin(angle) * 3.0f);
            hits +=
                match.world.SphereCast(candidate, 0.25f, {0, -1, 0}, 10.0f, 1u << FIELD_LAYER).has_value();
        }
    }
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_BackToStageProbes);

}  // namespace

// The arena's contact step (characters of two spheres on box tiles): resting, riding and leaving sinking
// tiles, pushing apart, falling through gaps, and knock-backs that carry as far as Bullet's general step.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/physics/PhysicsWorld.h"
#include "support/ArenaBodies.h"

namespace eng {
namespace {

constexpr float STEP = 0.02f;
constexpr int FIELD_LAYER = 3;
constexpr float RADIUS = testing_support::CHARA_RADIUS;

// A world of the game's shapes, stepped by the arena's solver or, for comparison, by Bullet's.
struct Arena {
    PhysicsWorld world;

    explicit Arena(bool general) { world.UseGeneralStep(general); }

    BodyId Chara(glm::vec3 feet, float drag = 0.0f) { return testing_support::AddChara(world, feet, drag); }
    // A tile two units square (unless told otherwise) on the field's layer.
    BodyId Tile(glm::vec3 topCentre, glm::vec3 halfExtents = {1.0f, 0.25f, 1.0f}) {
        return testing_support::AddTile(world, topCentre, halfExtents, FIELD_LAYER);
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) world.Step(STEP);
    }
};

const char* StepName(bool general) { return general ? "Bullet's step" : "arena step"; }

TEST(ArenaContactStepTest, CharacterRestingOnATileStaysPut) {
    for (bool general : {false, true}) {
        SCOPED_TRACE(StepName(general));
        Arena arena(general);
        arena.Tile({0.0f, 0.0f, 0.0f});
        const BodyId chara = arena.Chara({0.3f, 0.5f, -0.2f});
        arena.Steps(50);
        const glm::vec3 settled = arena.world.Position(chara);
        EXPECT_NEAR(settled.y, 0.0f, 0.02f) << "settles on the top face";
        arena.Steps(500);  // ten seconds
        const glm::vec3 later = arena.world.Position(chara);
        EXPECT_NEAR(later.x, 0.3f, 1e-4f);
        EXPECT_NEAR(later.z, -0.2f, 1e-4f);
        EXPECT_NEAR(later.y, settled.y, 1e-3f) << "neither sinks in nor creeps up";
        EXPECT_LT(glm::length(arena.world.LinearVelocity(chara)), 0.01f);
    }
}

// A tile sinks under one character, which rides down with it, while a second one standing half on a
// resting neighbour stays up on the neighbour.
TEST(ArenaContactStepTest, SinkingTileCarriesWhatStandsOnItAndLetsTheNeighbourGo) {
    for (bool general : {false, true}) {
        SCOPED_TRACE(StepName(general));
        Arena arena(general);
        const BodyId sinking = arena.Tile({0.0f, 0.0f, 0.0f});
        arena.Tile({2.0f, 0.0f, 0.0f});
        const BodyId rider = arena.Chara({-0.3f, 0.0f, 0.0f});
        const BodyId straddler = arena.Chara({1.2f, 0.0f, 0.5f});  // its centre 0.2 over the resting tile
        arena.Steps(25);
        float top = 0.0f;
        for (int i = 0; i < 60; ++i) {
            top -= 0.05f;
            arena.world.SetPosition(sinking, {0.0f, top - 0.25f, 0.0f});
            arena.world.Step(STEP);
            ASSERT_GE(arena.world.Position(rider).y, top - 0.05f) << "never falls through, step " << i;
        }
        EXPECT_NEAR(arena.world.Position(rider).y, top, 0.02f) << "resting on the tile, three units down";
        EXPECT_NEAR(arena.world.Position(rider).x, -0.3f, 0.01f);
        EXPECT_NEAR(arena.world.Position(straddler).y, 0.0f, 0.02f) << "held up by the resting tile";
        EXPECT_NEAR(arena.world.Position(straddler).x, 1.2f, 0.05f);
    }
}

TEST(ArenaContactStepTest, OverlappingCharactersPushEachOtherApartEvenly) {
    for (bool general : {false, true}) {
        SCOPED_TRACE(StepName(general));
        Arena arena(general);
        arena.Tile({0.0f, 0.0f, 0.0f}, {4.0f, 0.25f, 4.0f});
        const BodyId left = arena.Chara({-0.2f, 0.0f, 0.0f});
        const BodyId right = arena.Chara({0.2f, 0.0f, 0.0f});
        arena.Steps(100);
        const glm::vec3 a = arena.world.Position(left);
        const glm::vec3 b = arena.world.Position(right);
        EXPECT_GE(b.x - a.x, 2.0f * RADIUS - 0.02f) << "no longer overlapping";
        EXPECT_NEAR(a.x + b.x, 0.0f, 1e-3f) << "each moved as far as the other";
        EXPECT_NEAR(a.z, 0.0f, 1e-3f);
        EXPECT_NEAR(b.z, 0.0f, 1e-3f);
        EXPECT_NEAR(a.y, 0.0f, 0.02f) << "both still stand on the tile";
    }
}

// Gaps between tiles: a wide one lets a character through, a narrow one holds it on the edges.
TEST(ArenaContactStepTest, CharacterFallsThroughAGapWiderThanItself) {
    struct Case {
        float gap;
        bool fallsThrough;
    };
    for (bool general : {false, true})
        for (const Case c : {Case{1.0f, true}, Case{0.4f, false}}) {
            SCOPED_TRACE(std::string(StepName(general)) + ", gap " + std::to_string(c.gap));
            Arena arena(general);
            arena.Tile({-1.0f - c.gap / 2.0f, 0.0f, 0.0f});
            arena.Tile({1.0f + c.gap / 2.0f, 0.0f, 0.0f});
            const BodyId chara = arena.Chara({0.0f, 0.5f, 0.0f});
            arena.Steps(100);
            const glm::vec3 p = arena.world.Position(chara);
            if (c.fallsThrough) {
                EXPECT_LT(p.y, -3.0f);
            } else {
                EXPECT_GT(p.y, -0.4f) << "caught between the edges";
                EXPECT_NEAR(p.x, 0.0f, 1e-3f);
            }
        }
}

// Over a tile's edge the rounded edge pushes a character off: as soon and as far as in Bullet's step,
// whether it stands there or walks off.
TEST(ArenaContactStepTest, CharacterOverAnEdgeRollsOffAsWithBulletsStep) {
    struct Case {
        float x;     // where the feet start, the tile's edge at 1
        float walk;  // moved on by this much every step
    };
    for (const Case c : {Case{1.2f, 0.0f}, Case{1.3f, 0.0f}, Case{0.5f, 0.02f}}) {
        SCOPED_TRACE("from " + std::to_string(c.x) + " walking " + std::to_string(c.walk));
        int fell[2];
        float x[2];
        for (bool general : {false, true}) {
            Arena arena(general);
            arena.Tile({0.0f, 0.0f, 0.0f});
            const BodyId chara = arena.Chara({c.x, 0.0f, 0.0f});
            fell[general] = -1;
            for (int i = 0; i < 80; ++i) {
                const glm::vec3 p = arena.world.Position(chara);
                if (c.walk > 0 && i < 60)
                    arena.world.SetPose(chara, p + glm::vec3(c.walk, 0, 0), glm::quat(1, 0, 0, 0));
                arena.world.Step(STEP);
                if (fell[general] < 0 && arena.world.Position(chara).y < -0.5f) fell[general] = i;
            }
            x[general] = arena.world.Position(chara).x;
        }
        ASSERT_GE(fell[1], 0);
        EXPECT_EQ(fell[0], fell[1]) << "steps until it drops below the top";
        EXPECT_NEAR(x[0], x[1], 0.01f * x[1]) << "how far out it went";
    }
}

// A shape the arena's step does not know (a capsule post) hands the whole step to Bullet's.
TEST(ArenaContactStepTest, CharacterStandsOnACapsulePostThroughBulletsStep) {
    Arena arena(false);
    BodyDesc d;
    d.type = BodyType::Static;
    const BodyId post = arena.world.CreateBody(d);
    ColliderDesc capsule = ColliderDesc::Capsule(0.5f, 2.0f);
    capsule.center = {0.0f, 1.0f, 0.0f};  // its top at 2
    arena.world.AddCollider(post, capsule);
    const BodyId chara = arena.Chara({0.0f, 2.5f, 0.0f});
    arena.Steps(100);
    EXPECT_NEAR(arena.world.Position(chara).y, 2.0f, 0.03f);
}

// A knock-back (a kick of speed, or the game's moves towards a shrinking offset every step) carries a
// character as far with the arena's step as with Bullet's.
TEST(ArenaContactStepTest, KnockBackTravelsAsFarAsWithBulletsStep) {
    struct Case {
        const char* name;
        float drag;
        std::function<void(PhysicsWorld&, BodyId, int)> push;  // before each of 150 steps
    };
    const Case cases[] = {
        {"kick of speed", 0.0f,
         [](PhysicsWorld& w, BodyId id, int step) {
             if (step == 0) w.SetLinearVelocity(id, {6.0f, 0.0f, 2.0f});
         }},
        {"kick of speed with drag", 0.8f,
         [](PhysicsWorld& w, BodyId id, int step) {
             if (step == 0) w.SetLinearVelocity(id, {6.0f, 0.0f, 2.0f});
         }},
        {"moves towards a shrinking offset", 0.0f,
         [](PhysicsWorld& w, BodyId id, int step) {
             const float power = 0.3f - 0.01f * float(step);
             if (power <= 0.0f) return;
             const float up = std::max(0.0f, 1.0f - 0.05f * float(step));
             w.SetPose(id, w.Position(id) + glm::vec3(1.0f, up, 0.5f) * power, glm::quat(1, 0, 0, 0));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        glm::vec3 travelled[2];
        for (bool general : {false, true}) {
            Arena arena(general);
            arena.Tile({0.0f, 0.0f, 0.0f}, {8.0f, 0.25f, 8.0f});
            const BodyId chara = arena.Chara({-4.0f, 0.0f, 0.0f}, c.drag);
            arena.Steps(25);
            const glm::vec3 start = arena.world.Position(chara);
            for (int i = 0; i < 150; ++i) {
                c.push(arena.world, chara, i);
                arena.world.Step(STEP);
            }
            EXPECT_NEAR(arena.world.Position(chara).y, 0.0f, 0.02f) << StepName(general) << ": landed";
            travelled[general] = arena.world.Position(chara) - start;
        }
        const float bullet = glm::length(travelled[1]);
        ASSERT_GT(bullet, 1.0f);
        EXPECT_NEAR(glm::length(travelled[0]), bullet, 0.03f * bullet);
        EXPECT_NEAR(travelled[0].z / travelled[0].x, travelled[1].z / travelled[1].x, 0.01f)
            << "same direction";
    }
}

}  // namespace
}  // namespace eng

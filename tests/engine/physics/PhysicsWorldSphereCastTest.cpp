// Sphere casts of the physics world: layer masks, reach, start overlaps, triggers, angles, colliders of one
// body.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "engine/core/physics/PhysicsWorld.h"

namespace eng {
namespace {

constexpr int CRATE_LAYER = 1;
constexpr int FIELD_LAYER = 3;
constexpr std::uint32_t FIELD = 1u << FIELD_LAYER;
constexpr std::uint32_t CRATE = 1u << CRATE_LAYER;

// A field tile with its top at y 0, a crate floating over it (y 2..3) and a trigger on the field layer
// above that (y 3.75..4.25).
struct SphereCastTest : ::testing::Test {
    PhysicsWorld world;

    void SetUp() override {
        AddBox({0.0f, -0.5f, 0.0f}, {2.0f, 0.5f, 2.0f}, FIELD_LAYER, 10, false);
        AddBox({0.0f, 2.5f, 0.0f}, {0.5f, 0.5f, 0.5f}, CRATE_LAYER, 20, false);
        AddBox({0.0f, 4.0f, 0.0f}, {1.0f, 0.25f, 1.0f}, FIELD_LAYER, 30, true);
    }
    void AddBox(glm::vec3 centre, glm::vec3 halfExtents, int layer, std::uint64_t userId, bool trigger) {
        BodyDesc d;
        d.type = BodyType::Static;
        d.position = centre;
        ColliderDesc box = ColliderDesc::Box(halfExtents);
        box.layer = layer;
        box.userId = userId;
        box.isTrigger = trigger;
        world.AddCollider(world.CreateBody(d), box);
    }
};

struct CastCase {
    std::string name;
    glm::vec3 origin;
    glm::vec3 direction;
    float maxDistance;
    std::uint32_t mask;
    bool hitTriggers;
    std::uint64_t expectedUserId;  // 0: no hit
    float expectedDistance;
    glm::vec3 expectedNormal;
};

TEST_F(SphereCastTest, FindsTheFirstMatchingColliderWithinReach) {
    const glm::vec3 down(0.0f, -1.0f, 0.0f), up(0.0f, 1.0f, 0.0f);
    const float diagonal = std::sqrt(2.0f);
    const CastCase cases[] = {
        {"field mask skips the crate and the trigger", {0, 6, 0}, down, 10, FIELD, false, 10, 5.75f, up},
        {"triggers when asked for", {0, 6, 0}, down, 10, FIELD, true, 30, 1.5f, up},
        {"crate mask", {0, 6, 0}, down, 10, CRATE, false, 20, 2.75f, up},
        {"reach just short of the tile", {0, 6, 0}, down, 5.7f, FIELD, false, 0, 0, up},
        {"reach just past the tile", {0, 6, 0}, down, 5.8f, FIELD, false, 10, 5.75f, up},
        {"no layer", {0, 6, 0}, down, 10, 0, false, 0, 0, up},
        {"starting inside the crate passes through it", {0, 2.5f, 0}, down, 10, ~0u, false, 10, 2.25f, up},
        {"off the field", {3, 6, 0}, down, 10, FIELD, false, 0, 0, up},
        {"sideways into the crate", {-5, 2.5f, 0}, {1, 0, 0}, 10, CRATE, false, 20, 4.25f, {-1, 0, 0}},
        {"slanting down to the tile", {-3, 3, 0}, {1, -1, 0}, 10, FIELD, false, 10, 2.75f * diagonal, up},
    };
    for (const CastCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto hit = world.SphereCast(c.origin, 0.25f, c.direction, c.maxDistance, c.mask, c.hitTriggers);
        if (c.expectedUserId == 0) {
            EXPECT_FALSE(hit.has_value());
            continue;
        }
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(hit->userId, c.expectedUserId);
        EXPECT_NEAR(hit->distance, c.expectedDistance, 0.01f);
        EXPECT_NEAR(glm::distance(hit->normal, c.expectedNormal), 0.0f, 0.01f);
        // The touching point lies one radius from the centre where the sweep stopped, against the normal.
        const glm::vec3 centre = c.origin + glm::normalize(c.direction) * hit->distance;
        EXPECT_NEAR(glm::distance(hit->point, centre - hit->normal * 0.25f), 0.0f, 0.02f);
    }
}

TEST_F(SphereCastTest, SeesAMovedTileBeforeAnyStep) {
    BodyDesc d;
    d.type = BodyType::Kinematic;
    d.position = {10.0f, -0.25f, 0.0f};
    const BodyId tile = world.CreateBody(d);
    ColliderDesc box = ColliderDesc::Box({1.0f, 0.25f, 1.0f});
    box.layer = FIELD_LAYER;
    box.userId = 40;
    world.AddCollider(tile, box);
    ASSERT_TRUE(world.SphereCast({10, 1, 0}, 0.25f, {0, -1, 0}, 10, FIELD));

    world.SetPosition(tile, {10.0f, -20.25f, 0.0f});  // sunk out of reach
    EXPECT_FALSE(world.SphereCast({10, 1, 0}, 0.25f, {0, -1, 0}, 10, FIELD));
}

// Boxes are cast against in their own frame; shapes other than spheres and boxes by the general cast.
TEST_F(SphereCastTest, TurnedBoxesAndCapsulesAreHitWhereTheyAre) {
    BodyDesc turned;
    turned.type = BodyType::Static;
    turned.position = {20.0f, 0.0f, 0.0f};
    turned.rotation = glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0));
    ColliderDesc box = ColliderDesc::Box({1.0f, 1.0f, 1.0f});
    box.layer = CRATE_LAYER;
    box.userId = 50;
    world.AddCollider(world.CreateBody(turned), box);
    // Along x the turned box shows its vertical edge, sqrt(2) from its centre.
    auto hit = world.SphereCast({15, 0, 0}, 0.25f, {1, 0, 0}, 10, CRATE);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->userId, 50u);
    EXPECT_NEAR(hit->distance, 5.0f - std::sqrt(2.0f) - 0.25f, 0.01f);
    EXPECT_NEAR(glm::distance(hit->normal, glm::vec3(-1, 0, 0)), 0.0f, 0.01f);
    EXPECT_NEAR(glm::distance(hit->point, glm::vec3(20.0f - std::sqrt(2.0f), 0, 0)), 0.0f, 0.01f);

    BodyDesc post;
    post.type = BodyType::Static;
    post.position = {0.0f, 0.0f, 20.0f};
    ColliderDesc capsule = ColliderDesc::Capsule(0.5f, 3.0f);
    capsule.layer = CRATE_LAYER;
    capsule.userId = 60;
    world.AddCollider(world.CreateBody(post), capsule);
    hit = world.SphereCast({0, 0, 15}, 0.25f, {0, 0, 1}, 10, CRATE);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->userId, 60u);
    EXPECT_NEAR(hit->distance, 5.0f - 0.5f - 0.25f, 0.02f);
    // Down onto its rounded top, 1.5 above its centre; starting inside it passes through.
    hit = world.SphereCast({0, 5, 20}, 0.25f, {0, -1, 0}, 10, CRATE);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 5.0f - 1.5f - 0.25f, 0.02f);
    EXPECT_FALSE(world.SphereCast({0, 0, 20}, 0.25f, {0, -1, 0}, 10, CRATE));
}

// One body holding colliders on two layers: casts and trigger events name the collider, not the body.
TEST_F(SphereCastTest, CollidersOfOneBodyAreToldApart) {
    BodyDesc d;
    d.type = BodyType::Kinematic;
    d.position = {0.0f, -10.0f, 0.0f};
    const BodyId body = world.CreateBody(d);
    for (const auto& [x, layer, userId] : {std::tuple{-2.0f, FIELD_LAYER, 41}, std::tuple{2.0f, 5, 42}}) {
        ColliderDesc box = ColliderDesc::Box({1.0f, 0.5f, 1.0f});
        box.center = {x, 0.0f, 0.0f};
        box.layer = layer;
        box.userId = userId;
        world.AddCollider(body, box);
    }
    const glm::vec3 down(0.0f, -1.0f, 0.0f);
    auto userAt = [&](float x, std::uint32_t mask) {
        const auto hit = world.SphereCast({x, -8.0f, 0.0f}, 0.25f, down, 5.0f, mask);
        return hit ? hit->userId : 0;
    };
    EXPECT_EQ(userAt(-2.0f, FIELD), 41u);
    EXPECT_EQ(userAt(2.0f, FIELD), 0u);
    EXPECT_EQ(userAt(2.0f, 1u << 5), 42u);
    EXPECT_EQ(userAt(2.0f, ~0u), 42u);

    BodyDesc sensorDesc;
    sensorDesc.type = BodyType::Static;
    sensorDesc.position = {2.0f, -9.4f, 0.0f};
    ColliderDesc sensor = ColliderDesc::Sphere(0.3f);
    sensor.isTrigger = true;
    sensor.userId = 7;
    world.AddCollider(world.CreateBody(sensorDesc), sensor);
    world.Step(0.02f);
    ASSERT_EQ(world.TriggerEvents().size(), 1u);
    EXPECT_EQ(world.TriggerEvents()[0].triggerUserId, 7u);
    EXPECT_EQ(world.TriggerEvents()[0].otherUserId, 42u);
}

// Once the step has found the tiles resting, casts look them up in their cells: a tile moved, added or
// removed since the last step is still seen where it is now, and so is a body the simulation moves.
TEST(SphereCastRestingTilesTest, SeesEachTileWhereItIsNow) {
    PhysicsWorld world;
    const auto addTile = [&](glm::vec3 at, std::uint64_t userId) {
        BodyDesc d;
        d.type = BodyType::Kinematic;  // as the game's tiles
        d.position = at;
        const BodyId tile = world.CreateBody(d);
        ColliderDesc box = ColliderDesc::Box({1.0f, 0.25f, 1.0f});
        box.layer = FIELD_LAYER;
        box.userId = userId;
        world.AddCollider(tile, box);
        return tile;
    };
    std::vector<BodyId> tiles;
    for (int i = 0; i < 25; ++i)
        tiles.push_back(addTile({float(i % 5) * 2.0f, -0.25f, float(i / 5) * 2.0f}, 100 + i));
    BodyDesc crateDesc;  // simulated, without gravity: it stays where it is
    crateDesc.position = {4.0f, 3.0f, 4.0f};
    crateDesc.useGravity = false;
    ColliderDesc crate = ColliderDesc::Sphere(0.5f);
    crate.layer = CRATE_LAYER;
    crate.userId = 7;
    world.AddCollider(world.CreateBody(crateDesc), crate);
    const auto steps = [&](int n) {
        for (int i = 0; i < n; ++i) world.Step(0.02f);
    };
    const auto below = [&](float x, float z, std::uint32_t mask = FIELD) -> std::uint64_t {
        const auto hit = world.SphereCast({x, 5.0f, z}, 0.1f, {0, -1, 0}, 10.0f, mask);
        return hit ? hit->userId : 0;
    };
    steps(6);  // the tiles have kept still long enough to rest
    EXPECT_EQ(below(0.0f, 0.0f), 100u);
    EXPECT_EQ(below(8.0f, 8.0f), 124u);
    EXPECT_EQ(below(4.5f, 6.5f), 117u);
    EXPECT_EQ(below(20.0f, 20.0f), 0u);
    EXPECT_EQ(below(4.0f, 4.0f, CRATE), 7u);

    world.Teleport(tiles[0], {20.0f, -0.25f, 20.0f}, glm::quat(1, 0, 0, 0));  // far from its cells
    EXPECT_EQ(below(20.0f, 20.0f), 100u);
    EXPECT_EQ(below(0.0f, 0.0f), 0u);
    steps(6);  // resting again, beside the field the cells were made for
    EXPECT_EQ(below(20.0f, 20.0f), 100u);
    EXPECT_EQ(below(0.0f, 0.0f), 0u);

    addTile({-6.0f, -0.25f, 0.0f}, 200);
    world.DestroyBody(tiles[24]);
    EXPECT_EQ(below(-6.0f, 0.0f), 200u);
    EXPECT_EQ(below(8.0f, 8.0f), 0u);
    steps(6);
    EXPECT_EQ(below(-6.0f, 0.0f), 200u);
    EXPECT_EQ(below(8.0f, 8.0f), 0u);
    EXPECT_EQ(below(6.0f, 8.0f), 123u);
}

}  // namespace
}  // namespace eng

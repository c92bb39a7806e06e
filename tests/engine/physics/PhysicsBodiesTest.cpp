// Bodies in the physics world: falling, riding sinking tiles, teleports and kinematic moves, pushing,
// repeatability, stale handles, poses set just before a step.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <string>
#include <vector>

#include "engine/core/base/Log.h"
#include "support/PhysicsWorldFixture.h"

namespace eng {
namespace {
using namespace physics_test;

TEST_F(PhysicsWorldTest, DynamicBodiesFallUnderGravityUnlessItIsOff) {
    const BodyId falling = Body(BodyType::Dynamic, {0.0f, 10.0f, 0.0f});
    const BodyId floating = Body(BodyType::Dynamic, {3.0f, 10.0f, 0.0f}, false);
    world.AddCollider(falling, ColliderDesc::Sphere(0.5f));
    world.AddCollider(floating, ColliderDesc::Sphere(0.5f));
    Steps(50);  // one second
    EXPECT_NEAR(world.Position(falling).y, 10.0f - 0.5f * 9.81f, 0.15f);
    EXPECT_NEAR(world.LinearVelocity(falling).y, -9.81f, 0.05f);
    EXPECT_FLOAT_EQ(world.Position(floating).y, 10.0f);

    world.SetUseGravity(floating, true);
    Steps(10);
    EXPECT_LT(world.Position(floating).y, 9.9f);
}

TEST_F(PhysicsWorldTest, KinematicBodyTurnedDynamicStartsFalling) {
    const BodyId body = Body(BodyType::Kinematic, {0.0f, 5.0f, 0.0f});
    world.AddCollider(body, ColliderDesc::Box({0.5f, 0.5f, 0.5f}));
    Steps(10);
    EXPECT_FLOAT_EQ(world.Position(body).y, 5.0f);
    world.SetType(body, BodyType::Dynamic);
    Steps(25);
    EXPECT_LT(world.Position(body).y, 4.0f);
}

TEST_F(PhysicsWorldTest, CapsuleStandingOnASinkingTileRidesDownWithIt) {
    const BodyId tile = Tile({0.0f, 0.0f, 0.0f}, 100);
    const BodyId chara = Chara({0.2f, 0.0f, -0.3f}, 1);
    Steps(25);
    ASSERT_NEAR(world.Position(chara).y, 0.0f, 0.02f) << "settles on the tile";

    float top = 0.0f;
    for (int i = 0; i < 100; ++i) {
        top -= 0.05f;
        world.SetPosition(tile, {0.0f, top - 0.25f, 0.0f});
        world.Step(STEP);
        ASSERT_GE(world.Position(chara).y, top - 0.05f) << "never falls through the tile, step " << i;
    }
    EXPECT_NEAR(world.LinearVelocity(tile).y, -2.5f, 1e-3f);
    EXPECT_NEAR(world.Position(chara).y, top, 0.01f) << "resting on the tile, five units down";
    EXPECT_NEAR(world.Position(chara).x, 0.2f, 0.01f);
    EXPECT_NEAR(world.Position(chara).z, -0.3f, 0.01f);
    EXPECT_FLOAT_EQ(world.Rotation(chara).w, 1.0f) << "rotation stays locked";
}

// A trigger sphere slides through a resting collider: one enter, one exit, and the collider is not pushed.

TEST_F(PhysicsWorldTest, TeleportMovesWithinTheStepAndKeepsVelocity) {
    const BodyId wall = Body(BodyType::Static, {2.5f, 0.0f, 0.0f});
    Add(wall, ColliderDesc::Box({0.25f, 50.0f, 50.0f}), 90, false);
    const BodyId goal = Body(BodyType::Static, {5.0f, 20.0f, 0.0f});
    Add(goal, ColliderDesc::Box({1.0f, 1.0f, 1.0f}), 91, true);
    const BodyId ball = Body(BodyType::Dynamic, {0.0f, 40.0f, 0.0f});
    Add(ball, ColliderDesc::Sphere(0.5f), 1, false);
    Steps(10);
    const glm::vec3 velocity = world.LinearVelocity(ball);
    ASSERT_LT(velocity.y, -1.5f);

    world.SetPosition(ball, {5.0f, 20.0f, 0.0f});  // across the wall, into the trigger
    EXPECT_EQ(world.Position(ball), glm::vec3(5.0f, 20.0f, 0.0f));
    world.Step(STEP);
    EXPECT_EQ(Describe(world.TriggerEvents()), "enter 91-1 ");
    EXPECT_FLOAT_EQ(world.Position(ball).x, 5.0f) << "no push from the wall it skipped";
    EXPECT_NEAR(world.Position(ball).y, 20.0f + (velocity.y - 9.81f * STEP) * STEP, 1e-4f);
}

TEST_F(PhysicsWorldTest, KinematicMovesHaveVelocityButTeleportsDoNot) {
    const BodyId tile = Tile({0.0f, 0.0f, 0.0f}, 100);
    world.SetPosition(tile, {0.1f, -0.25f, 0.0f});
    world.Step(STEP);
    EXPECT_NEAR(world.LinearVelocity(tile).x, 0.1f / STEP, 1e-3f);
    world.Step(STEP);
    EXPECT_EQ(world.LinearVelocity(tile), glm::vec3(0.0f)) << "left alone, it rests";

    // Put in place under a character standing on it: the tile does not drag the character along.
    const BodyId chara = Chara({0.1f, 0.0f, 0.0f}, 1);
    Steps(10);
    world.Teleport(tile, {0.6f, -0.25f, 0.0f}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    world.Step(STEP);
    EXPECT_EQ(world.LinearVelocity(tile), glm::vec3(0.0f));
    EXPECT_EQ(world.Position(tile), glm::vec3(0.6f, -0.25f, 0.0f));
    EXPECT_NEAR(world.Position(chara).x, 0.1f, 1e-4f);
}

TEST_F(PhysicsWorldTest, CapsulesPushEachOtherApart) {
    const BodyId floor = Body(BodyType::Static, {0.0f, -0.5f, 0.0f});
    Add(floor, ColliderDesc::Box({20.0f, 0.5f, 20.0f}), 100, false);
    const BodyId a = Chara({-0.3f, 0.0f, 0.0f}, 1);
    const BodyId b = Chara({0.3f, 0.0f, 0.0f}, 2);
    Steps(50);
    EXPECT_GE(world.Position(b).x - world.Position(a).x, 0.98f) << "radii 0.5 each";
    EXPECT_NEAR(world.Position(a).x + world.Position(b).x, 0.0f, 0.01f) << "equal masses share the push";
    EXPECT_NEAR(world.Position(b).y, 0.0f, 0.02f);

    // A character walked by moving its body shoves the one in its way.
    const float bStart = world.Position(b).x;
    for (int i = 0; i < 40; ++i) {
        glm::vec3 p = world.Position(a);
        world.SetPosition(a, p + glm::vec3(0.05f, 0.0f, 0.0f));
        world.Step(STEP);
    }
    EXPECT_GT(world.Position(b).x, bStart + 0.5f);
    EXPECT_GE(world.Position(b).x - world.Position(a).x, 0.7f) << "overlap stays shallow";
    EXPECT_FLOAT_EQ(world.Rotation(b).w, 1.0f);
}

// A small match: tiles sinking, characters landing and shoving, a bullet trigger sweeping through.
std::string RunMatch(PhysicsWorld& world, int steps) {
    std::vector<BodyId> tiles, charas;
    for (int i = 0; i < 9; ++i) {
        BodyDesc d;
        d.type = BodyType::Kinematic;
        d.position = {float(i % 3) * 2.0f - 2.0f, -0.25f, float(i / 3) * 2.0f - 2.0f};
        tiles.push_back(world.CreateBody(d));
        ColliderDesc box = ColliderDesc::Box({1.0f, 0.25f, 1.0f});
        box.layer = FIELD_LAYER;
        box.userId = 100 + i;
        world.AddCollider(tiles.back(), box);
    }
    for (int i = 0; i < 6; ++i) {
        BodyDesc d;
        d.position = {float(i % 3) * 0.7f - 0.7f, 0.5f + 0.3f * i, float(i / 3) * 0.6f - 0.3f};
        d.lockRotation = glm::bvec3(true);
        charas.push_back(world.CreateBody(d));
        ColliderDesc capsule = ColliderDesc::Capsule(0.5f, 2.0f);
        capsule.center = {0.0f, 1.0f, 0.0f};
        capsule.userId = i + 1;
        world.AddCollider(charas.back(), capsule);
        ColliderDesc feet = ColliderDesc::Sphere(0.2f);
        feet.isTrigger = true;
        feet.userId = 20 + i;
        world.AddCollider(charas.back(), feet);
    }
    BodyDesc bulletDesc;
    bulletDesc.type = BodyType::Kinematic;
    bulletDesc.position = {-4.0f, 1.0f, 0.0f};
    const BodyId bullet = world.CreateBody(bulletDesc);
    ColliderDesc sphere = ColliderDesc::Sphere(0.6f);
    sphere.isTrigger = true;
    sphere.userId = 50;
    world.AddCollider(bullet, sphere);

    std::string log;
    for (int s = 0; s < steps; ++s) {
        if (s >= 60) {  // the middle tile sinks
            const glm::vec3 p = world.Position(tiles[4]);
            world.SetPosition(tiles[4], p - glm::vec3(0.0f, 0.05f, 0.0f));
        }
        world.SetPosition(bullet, {-4.0f + 0.04f * s, 1.0f, 0.0f});
        world.Step(STEP);
        log += Describe(world.TriggerEvents());
    }
    for (const BodyId c : charas) {
        const glm::vec3 p = world.Position(c);
        for (const float v : {p.x, p.y, p.z}) log += std::to_string(std::bit_cast<std::uint32_t>(v)) + " ";
    }
    return log;
}

TEST(PhysicsWorldDeterminismTest, SameCallsGiveTheSameSimulation) {
    std::string first, second;
    {
        PhysicsWorld world;
        first = RunMatch(world, 200);
    }
    {
        PhysicsWorld other;  // a world that has lived through other bodies first, and moved
        other.DestroyBody(other.CreateBody(BodyDesc{}));
        PhysicsWorld world = std::move(other);
        second = RunMatch(world, 200);
    }
    EXPECT_EQ(first, second);
    EXPECT_NE(first.find("enter 50-"), std::string::npos) << "the bullet met someone";
    EXPECT_NE(first.find("exit 2"), std::string::npos) << "a foot left a tile";
}

TEST_F(PhysicsWorldTest, UnknownHandlesAreReportedAndNeverReused) {
    Log::SetQuiet(true);
    Log::Clear();
    const BodyId gone = Body(BodyType::Dynamic, {1.0f, 2.0f, 3.0f});
    const ColliderId collider = world.AddCollider(gone, ColliderDesc::Sphere(1.0f));
    world.DestroyBody(gone);
    EXPECT_FALSE(world.Exists(gone));
    EXPECT_FALSE(world.Exists(collider));
    const BodyId next = Body(BodyType::Dynamic, {0.0f, 0.0f, 0.0f});
    EXPECT_NE(next, gone);
    EXPECT_EQ(world.Position(gone), glm::vec3(0.0f));
    world.SetPosition(gone, {5.0f, 5.0f, 5.0f});
    EXPECT_EQ(world.Position(next), glm::vec3(0.0f));
    ASSERT_EQ(Log::ErrorLines().size(), 2u);
    EXPECT_NE(Log::ErrorLines()[0].find("no body"), std::string::npos);
    Log::Clear();
    Log::SetQuiet(false);
}

// Bodies come and go all match long (bullets): every handle keeps finding its own body, and a removed one
// none, also among more bodies than the world keeps close at hand and with records reused.
TEST_F(PhysicsWorldTest, HandlesFindTheirOwnBodyAsBodiesComeAndGo) {
    Log::SetQuiet(true);
    Log::Clear();
    std::vector<BodyId> live, gone;
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 80; ++i) {
            const BodyId id = Body(BodyType::Kinematic, {float(round), float(i), 0.0f});
            world.Position(id);  // looked up once, as the step does
            live.push_back(id);
        }
        for (std::size_t i = 0; i < live.size(); i += 3) {
            world.DestroyBody(live[i]);
            gone.push_back(live[i]);
            live[i] = {};
        }
        std::erase(live, BodyId{});
    }
    for (const BodyId id : live) {
        world.SetPosition(id, {float(id.value), 0.0f, 0.0f});
        ASSERT_EQ(world.Position(id), glm::vec3(float(id.value), 0.0f, 0.0f)) << id.value;
    }
    Log::Clear();
    for (const BodyId id : gone) EXPECT_EQ(world.Position(id), glm::vec3(0.0f)) << id.value;
    EXPECT_EQ(Log::ErrorLines().size(), gone.size());
    Log::Clear();
    Log::SetQuiet(false);
}

// The same rotation set again gives the same pose, also after the simulation turned the body in between.
TEST_F(PhysicsWorldTest, RotationSetAgainAfterTurningIsKept) {
    const glm::quat quarter = glm::angleAxis(glm::half_pi<float>(), glm::vec3(0.0f, 1.0f, 0.0f));
    for (const BodyType type : {BodyType::Dynamic, BodyType::Kinematic, BodyType::Static}) {
        SCOPED_TRACE(int(type));
        const BodyId id = Body(type, {0.0f, 0.0f, 0.0f}, false);
        world.AddCollider(id, ColliderDesc::Box({0.5f, 0.5f, 0.5f}));
        world.SetRotation(id, quarter);
        const glm::quat set = world.Rotation(id);
        world.SetAngularVelocity(id, {0.0f, 0.0f, 3.0f});
        Steps(5);
        if (type == BodyType::Dynamic) {
            ASSERT_NE(world.Rotation(id), set);
        }
        world.SetRotation(id, quarter);
        EXPECT_EQ(world.Rotation(id), set);
        world.DestroyBody(id);
    }
}

// A pose set just before the step leaves some bounds to the step; every kind of body must still be
// found at its new place by that step's triggers and by casts after it.

class PoseForStepTest : public PhysicsWorldTest, public ::testing::WithParamInterface<BodyType> {};

TEST_P(PoseForStepTest, StepSeesTheNewPlaceOfBodyAndTriggers) {
    const BodyId goal = Body(BodyType::Static, {5.0f, 0.0f, 0.0f});
    Add(goal, ColliderDesc::Box({1.0f, 1.0f, 1.0f}), 91, true);
    const BodyId mover = Body(GetParam(), {-5.0f, 0.0f, 0.0f}, false);
    Add(mover, ColliderDesc::Sphere(0.5f), 1, false);
    Add(mover, ColliderDesc::Sphere(0.3f), 2, true);
    Steps(3);
    ASSERT_EQ(Describe(world.TriggerEvents()), "");

    world.SetPoseForStep(mover, {5.0f, 0.0f, 0.0f}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    world.Step(STEP);
    const std::string seen = Describe(world.TriggerEvents());
    EXPECT_NE(seen.find("enter 91-1 "), std::string::npos) << seen;
    EXPECT_NE(seen.find("enter 91-2(t)"), std::string::npos) << "the moved trigger meets the goal: " << seen;
    const auto hit = world.SphereCast({5.0f, 10.0f, 0.0f}, 0.1f, {0.0f, -1.0f, 0.0f}, 20.0f, ~0u, false);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->userId, 1u);
}

// A body the step moved and that is removed before the next cast leaves nothing behind for the cast.
TEST_F(PhysicsWorldTest, CastAfterRemovingAMovedBodyFindsWhatIsLeft) {
    const BodyId floor = Body(BodyType::Static, {0.0f, -0.5f, 0.0f});
    Add(floor, ColliderDesc::Box({5.0f, 0.5f, 5.0f}), 5, false);
    const BodyId ball = Body(BodyType::Dynamic, {0.0f, 3.0f, 0.0f});
    Add(ball, ColliderDesc::Sphere(0.5f), 6, false);
    Steps(2);
    world.DestroyBody(ball);
    const BodyId other = Body(BodyType::Dynamic, {3.0f, 3.0f, 0.0f});  // may take the removed one's record
    Add(other, ColliderDesc::Sphere(0.5f), 7, false);
    const auto hit = world.SphereCast({0.0f, 10.0f, 0.0f}, 0.1f, {0.0f, -1.0f, 0.0f}, 20.0f, ~0u, false);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->userId, 5u);
}

INSTANTIATE_TEST_SUITE_P(Kinds, PoseForStepTest,
                         ::testing::Values(BodyType::Dynamic, BodyType::Kinematic, BodyType::Static));

// A kinematic body with only triggers is kept out of Bullet's world until it gains a solid; it must still
// report the velocity of its moves and become solid the moment a solid collider is added.

}  // namespace
}  // namespace eng

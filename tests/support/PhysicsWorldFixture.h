// The physics world tests' fixture: a world stepped at the game's 0.02 s, with characters, tiles and
// triggers made the way the game makes them.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/physics/PhysicsWorld.h"

namespace eng::physics_test {

constexpr float STEP = 0.02f;
constexpr int FIELD_LAYER = 3;

struct PhysicsWorldTest : ::testing::Test {
    PhysicsWorld world;

    BodyId Body(BodyType type, glm::vec3 position, bool useGravity = true) {
        BodyDesc d;
        d.type = type;
        d.position = position;
        d.useGravity = useGravity;
        return world.CreateBody(d);
    }
    // A character: a capsule two units tall with its feet at the body's origin and rotation locked.
    BodyId Chara(glm::vec3 feet, std::uint64_t userId) {
        BodyDesc d;
        d.position = feet;
        d.lockRotation = glm::bvec3(true);
        const BodyId id = world.CreateBody(d);
        ColliderDesc capsule = ColliderDesc::Capsule(0.5f, 2.0f);
        capsule.center = {0.0f, 1.0f, 0.0f};
        capsule.userId = userId;
        world.AddCollider(id, capsule);
        return id;
    }
    // A kinematic ground tile whose top face is at `top`.
    BodyId Tile(glm::vec3 topCentre, std::uint64_t userId, glm::vec3 halfExtents = {1.0f, 0.25f, 1.0f}) {
        const BodyId id = Body(BodyType::Kinematic, topCentre - glm::vec3(0.0f, halfExtents.y, 0.0f));
        ColliderDesc box = ColliderDesc::Box(halfExtents);
        box.layer = FIELD_LAYER;
        box.userId = userId;
        world.AddCollider(id, box);
        return id;
    }
    ColliderId Add(BodyId body, ColliderDesc d, std::uint64_t userId, bool trigger) {
        d.userId = userId;
        d.isTrigger = trigger;
        return world.AddCollider(body, d);
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) world.Step(STEP);
    }
    // Steps `n` times and describes every trigger event on the way ("" when nothing changed).
    std::string StepsSeen(int n);
};

inline std::string Describe(const std::vector<TriggerEvent>& events) {
    std::string s;
    for (const TriggerEvent& e : events) {
        s += e.kind == TriggerEvent::Kind::Enter ? "enter " : "exit ";
        s += std::to_string(e.triggerUserId) + "-" + std::to_string(e.otherUserId);
        s += e.otherIsTrigger ? "(t) " : " ";
    }
    return s;
}

inline std::string PhysicsWorldTest::StepsSeen(int n) {
    std::string seen;
    for (int i = 0; i < n; ++i) {
        world.Step(STEP);
        seen += Describe(world.TriggerEvents());
    }
    return seen;
}

}  // namespace eng::physics_test

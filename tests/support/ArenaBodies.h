// The game's two physics shapes for arena tests: a character of two stacked spheres and a box tile.
#pragma once

#include "engine/core/physics/PhysicsWorld.h"

namespace testing_support {

constexpr float CHARA_RADIUS = 0.4f;  // a character's body, as the game builds it

// A character: feet and head spheres stacked 1.7 units tall, rotation locked, feet at `feet`.
inline eng::BodyId AddChara(eng::PhysicsWorld& world, glm::vec3 feet, float drag = 0.0f) {
    eng::BodyDesc d;
    d.position = feet;
    d.lockRotation = glm::bvec3(true);
    d.linearDamping = drag;
    const eng::BodyId id = world.CreateBody(d);
    for (float y : {CHARA_RADIUS, 1.7f - CHARA_RADIUS}) {
        eng::ColliderDesc sphere = eng::ColliderDesc::Sphere(CHARA_RADIUS);
        sphere.center = {0.0f, y, 0.0f};
        world.AddCollider(id, sphere);
    }
    return id;
}

// A kinematic box tile whose top face is at `topCentre`, on `layer`.
inline eng::BodyId AddTile(eng::PhysicsWorld& world, glm::vec3 topCentre,
                           glm::vec3 halfExtents = {1.0f, 0.25f, 1.0f}, int layer = 0) {
    eng::BodyDesc d;
    d.type = eng::BodyType::Kinematic;
    d.position = topCentre - glm::vec3(0.0f, halfExtents.y, 0.0f);
    const eng::BodyId id = world.CreateBody(d);
    eng::ColliderDesc box = eng::ColliderDesc::Box(halfExtents);
    box.layer = layer;
    world.AddCollider(id, box);
    return id;
}

}  // namespace testing_support

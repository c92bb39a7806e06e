// Plain values the physics world takes and gives: handles, body and collider settings, events, cast hits.
#pragma once
#include <compare>
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace eng {

// Handles are never reused within one world, so a handle kept past its body's end reads as unknown
// instead of reaching a newer body. 0 means none.
struct BodyId {
    std::uint32_t value = 0;
    explicit operator bool() const { return value != 0; }
    auto operator<=>(const BodyId&) const = default;
};

struct ColliderId {
    std::uint32_t value = 0;
    explicit operator bool() const { return value != 0; }
    auto operator<=>(const ColliderId&) const = default;
};

// Static bodies are not expected to move (setting their pose still places them, with no velocity);
// kinematic bodies are moved by setting their pose and push what they meet with the velocity that
// move implies; dynamic bodies are moved by the simulation.
enum class BodyType { Static, Kinematic, Dynamic };

enum class ShapeType { Box, Sphere, Capsule };

struct BodyDesc {
    BodyType type = BodyType::Dynamic;
    glm::vec3 position{0.0f};                    // world units
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // w, x, y, z
    float mass = 1.0f;                           // kilograms; dynamic bodies only
    bool useGravity = true;
    glm::bvec3 lockRotation{false};  // per world axis: no turning about it
    glm::bvec3 lockPosition{false};  // per world axis: no simulated motion along it
    float linearDamping = 0.0f;      // share of velocity lost per second, 0..1
    float angularDamping = 0.05f;    // same for spin
    float friction = 0.6f;           // multiplied with the other body's on contact
    float restitution = 0.0f;
};

struct ColliderDesc {
    ShapeType shape = ShapeType::Box;
    glm::vec3 halfExtents{0.5f};                 // box
    float radius = 0.5f;                         // sphere, capsule
    float height = 2.0f;                         // capsule: full height along local Y, caps included
    glm::vec3 center{0.0f};                      // offset from the body's origin, in body space
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // relative to the body
    bool isTrigger = false;                      // reports overlaps, never pushes
    int layer = 0;                               // 0..31
    std::uint64_t userId = 0;                    // opaque to the world; handed back in events and hits

    static ColliderDesc Box(glm::vec3 halfExtents) {
        ColliderDesc d;
        d.shape = ShapeType::Box;
        d.halfExtents = halfExtents;
        return d;
    }
    static ColliderDesc Sphere(float radius) {
        ColliderDesc d;
        d.shape = ShapeType::Sphere;
        d.radius = radius;
        return d;
    }
    static ColliderDesc Capsule(float radius, float height) {
        ColliderDesc d;
        d.shape = ShapeType::Capsule;
        d.radius = radius;
        d.height = height;
        return d;
    }
};

// One change of overlap between a trigger and another collider, found by comparing the overlaps
// after a step with those after the step before. When both are triggers, `trigger` is the one
// created first. Deliver it to both sides: each object hears about the other.
struct TriggerEvent {
    enum class Kind { Enter, Exit };
    Kind kind = Kind::Enter;
    ColliderId trigger;
    ColliderId other;
    std::uint64_t triggerUserId = 0;
    std::uint64_t otherUserId = 0;
    bool otherIsTrigger = false;
};

struct SphereCastHit {
    glm::vec3 point{0.0f};   // world point where the sphere first touches the collider
    glm::vec3 normal{0.0f};  // surface normal there, unit length, facing the sphere
    float distance = 0.0f;   // how far the sphere's centre travelled, world units
    ColliderId collider;
    BodyId body;
    std::uint64_t userId = 0;
};

}  // namespace eng

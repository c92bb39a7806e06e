// The engine's physics world: bodies with colliders, fixed steps, trigger enter/exit events, sphere casts.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/physics/PhysicsTypes.h"

namespace eng {

class BulletWorld;

// Everything runs on the caller's thread and in a fixed order, so the same calls give the same
// simulation step for step. Calls with an unknown handle write one error line and change nothing.
class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;
    PhysicsWorld(PhysicsWorld&&) noexcept;
    PhysicsWorld& operator=(PhysicsWorld&&) noexcept;

    // World units per second squared; (0, -9.81, 0) unless set.
    void SetGravity(glm::vec3 gravity);
    glm::vec3 Gravity() const;

    // Whether colliders on these two layers meet (push each other, report trigger overlaps).
    // Every pair meets unless turned off. Bodies whose solid colliders sit on several layers meet
    // another body when any of their layers may.
    void SetLayerCollision(int layerA, int layerB, bool collide);
    bool LayersCollide(int layerA, int layerB) const;

    // A body starts with no colliders; its origin is also its centre of mass.
    BodyId CreateBody(const BodyDesc& desc);
    // Takes its colliders with it; overlaps they had end without exit events.
    void DestroyBody(BodyId body);
    bool Exists(BodyId body) const;
    std::size_t BodyCount() const;
    // Colliders on all bodies.
    std::size_t ColliderCount() const;

    ColliderId AddCollider(BodyId body, const ColliderDesc& desc);
    // Overlaps of a removed or disabled collider end without exit events; enabled again, it
    // enters whatever it overlaps anew.
    void RemoveCollider(ColliderId collider);
    void SetColliderEnabled(ColliderId collider, bool enabled);
    bool IsColliderEnabled(ColliderId collider) const;
    bool Exists(ColliderId collider) const;
    // Replaces a collider's shape, size, placement, layer or user id. A change of size or
    // placement keeps its current overlaps (no exit and enter again); a change of shape kind or of
    // the trigger flag is a removal and a fresh add under the same handle.
    void UpdateCollider(ColliderId collider, const ColliderDesc& desc);
    ColliderDesc Collider(ColliderId collider) const;
    BodyId BodyOf(ColliderId collider) const;

    BodyType Type(BodyId body) const;
    void SetType(BodyId body, BodyType type);
    void SetMass(BodyId body, float mass);
    void SetUseGravity(BodyId body, bool useGravity);
    void SetLinearDamping(BodyId body, float damping);
    void SetRotationLocks(BodyId body, glm::bvec3 locked);
    void SetPositionLocks(BodyId body, glm::bvec3 locked);

    glm::vec3 Position(BodyId body) const;
    glm::quat Rotation(BodyId body) const;
    // Both at once (the step's copy of simulated poses reads them for every moving body).
    void Pose(BodyId body, glm::vec3& position, glm::quat& rotation) const;
    // On a dynamic or static body this is a teleport: the next step starts from there and the
    // velocity is kept. On a kinematic body it is the pose the body reaches in the next step, and
    // what it touches on the way is pushed or carried.
    void SetPosition(BodyId body, glm::vec3 position);
    void SetRotation(BodyId body, glm::quat rotation);
    void SetPose(BodyId body, glm::vec3 position, glm::quat rotation);
    // Places any body, kinematic ones included, without sweeping it there: nothing is pushed and
    // a kinematic body has no velocity from it (a tile laid out, a character put on its start point).
    void Teleport(BodyId body, glm::vec3 position, glm::quat rotation);
    // SetPose for the moment right before Step: bounds the step refreshes itself are left to it, so
    // casts made before that step may still see the old place of a moving body or its triggers.
    void SetPoseForStep(BodyId body, const glm::vec3& position, const glm::quat& rotation);

    // World units per second. A kinematic body's velocity is the one its last move implied.
    glm::vec3 LinearVelocity(BodyId body) const;
    void SetLinearVelocity(BodyId body, glm::vec3 velocity);
    // Radians per second about each world axis.
    glm::vec3 AngularVelocity(BodyId body) const;
    void SetAngularVelocity(BodyId body, glm::vec3 velocity);

    // Advances the world by one step of `seconds` and replaces TriggerEvents() with the overlap
    // changes of that step: exits first, then enters, each ordered by the handles involved.
    // Colliders of one body never meet each other.
    void Step(float seconds);
    const std::vector<TriggerEvent>& TriggerEvents() const;
    // Steps with Bullet's general pipeline even where the arena's own contact step fits (dynamic bodies
    // of spheres that only translate, against boxes and spheres): for comparing the two in tests and
    // benches. The game never switches it.
    void UseGeneralStep(bool general);
    // Whether the next step is the arena's own one (for tests and benches: the answer is kept between
    // steps until the bodies or colliders it depends on change).
    bool UsesOwnStep() const;

    // Sweeps a sphere of `radius` from `origin` along `direction` for up to `maxDistance` and
    // returns the first collider it runs into whose layer bit is in `layerMask`. Colliders the
    // sphere already overlaps at the origin are passed through, as are triggers unless asked for.
    std::optional<SphereCastHit> SphereCast(glm::vec3 origin, float radius, glm::vec3 direction,
                                            float maxDistance, std::uint32_t layerMask,
                                            bool hitTriggers = false) const;

private:
    std::unique_ptr<BulletWorld> impl;
};

}  // namespace eng

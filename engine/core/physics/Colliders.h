// Collider and rigidbody components: the scene-side faces of bodies in the physics world. A collider on a
// child follows that child's pose inside its rigidbody's body; a collider without one is a static body.
#pragma once
#include <optional>

#include "engine/core/physics/PhysicsTypes.h"
#include "engine/core/scene/Component.h"
#include "engine/core/scene/Math.h"

namespace eng {

class Rigidbody;

class Collider : public Component {
public:
    ~Collider() override;
    bool isTrigger = false;
    Vec3 center{0, 0, 0};  // local units of this object

    Rigidbody* attachedRigidbody() const { return attached_.get(); }
    ColliderId id() const { return id_; }

    void OnEnable() override;
    void OnDisable() override;
    // Rebuilds the collider in the world (a new rigidbody above it, say); nothing while it is not running.
    // Size, trigger flag, layer and placement changes are picked up before every step without it.
    void Refresh();

protected:
    virtual ColliderDesc Shape(const Vec3& scale) const = 0;

private:
    friend class Physics;
    friend class Rigidbody;
    ColliderDesc Describe() const;
    // Adds the collider to the world, or moves it there, so that it is in it exactly once.
    void Register();
    void Unregister();
    static bool SameDesc(const ColliderDesc& a, const ColliderDesc& b);
    // What Describe reads besides placement, to tell cheaply whether it must run again.
    virtual Vec4 ShapeParams() const = 0;
    ColliderId id_;
    BodyId ownBody_;
    ColliderDesc applied_;
    unsigned PlacementKey() const;
    // Inputs of the last Describe: the placement key, shape, flags.
    unsigned describedKey_ = ~0u;
    Vec4 describedParams_{-1};
    Vec3 describedCenter_{0};
    bool describedTrigger_ = false;
    int describedLayer_ = -1;
    unsigned syncedStamp_ = ~0u;  // static body when no rigidbody carries it
    Ref<Rigidbody> attached_;
    const Transform* bodyNode_ = nullptr;  // the attached body's node, for PlacementKey
    const Transform* node_ = nullptr;      // this object's, kept from registration for the step's checks
    // On the step's list (a collider switched off and on again, as pooled ones are, is listed once).
    bool listed_ = false;
};

class BoxCollider : public Collider {
public:
    Vec3 size{1, 1, 1};

protected:
    Vec4 ShapeParams() const override { return Vec4(size, 0); }
    ColliderDesc Shape(const Vec3& scale) const override;
};

class SphereCollider : public Collider {
public:
    float radius = 0.5f;

protected:
    Vec4 ShapeParams() const override { return Vec4(radius, 0, 0, 0); }
    ColliderDesc Shape(const Vec3& scale) const override;
};

// Upright capsule: height along local Y with the caps.
class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;

protected:
    Vec4 ShapeParams() const override { return Vec4(radius, height, 0, 0); }
    ColliderDesc Shape(const Vec3& scale) const override;
};

class Rigidbody : public Component {
public:
    float mass = 1.0f;
    bool useGravity = true;
    bool isKinematic = false;
    glm::bvec3 freezeRotation{false, false, false};
    float drag = 0.0f;  // share of velocity lost per second
    ~Rigidbody() override;

    Vec3 velocity() const;
    void SetVelocity(const Vec3& v);
    // Moves the body there within this step, without pushing: a placement, not a force.
    void MovePosition(const Vec3& p);
    BodyId body() const { return body_; }
    // Applies changed settings (kinematic flag, gravity, locks) to the live body.
    void Refresh();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Physics;
    BodyId body_;
    unsigned syncedStamp_ = ~0u;
    bool listed_ = false;        // on the step's list of bodies
    Transform* node_ = nullptr;  // this object's, kept from OnEnable for the step
};

}  // namespace eng

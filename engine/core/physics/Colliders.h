// Collider and rigidbody components: the scene-side faces of bodies in the physics world. A collider on a
// child follows that child's pose inside its rigidbody's body; a collider without one is a static body.
#pragma once
#include <optional>

#include "engine/core/physics/PhysicsTypes.h"
#include "engine/core/scene/Component.h"
#include "engine/core/scene/Math.h"
#include "engine/core/scene/Transform.h"

namespace eng {

class Rigidbody;

// The shape's fields are set through setters: a change puts the collider on the list the next step looks
// at, so a step costs nothing for the colliders that did not change.
class Collider : public Component, private TransformWatcher {
public:
    ~Collider() override;
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger) {
        isTrigger_ = trigger;
        Changed();
    }
    const Vec3& center() const { return center_; }  // local units of this object
    void SetCenter(const Vec3& center) {
        center_ = center;
        Changed();
    }

    Rigidbody* attachedRigidbody() const { return attached_.get(); }
    ColliderId id() const { return id_; }

    void OnEnable() override;
    void OnDisable() override;
    // Rebuilds the collider in the world (a new rigidbody above it, say); nothing while it is not running.
    // Size, trigger flag, layer and placement changes are picked up before every step without it.
    void Refresh();

protected:
    virtual ColliderDesc Shape(const Vec3& scale) const = 0;
    // A field the description is made from was set: looked at again before the next step.
    void Changed();

private:
    friend class Physics;
    friend class Rigidbody;
    friend struct SyncLists;
    template <class T>
    friend struct StepList;
    bool isTrigger_ = false;
    Vec3 center_{0, 0, 0};
    // Its node moved (a collider with a static body of its own) or, in a body, a node between it and the
    // body was placed anew: either may need the world told.
    void OnWorldStale() override;
    void OnLocalChanged() override;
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
    std::uint32_t at_ = 0;  // its slot in the step's list while listed
};

class BoxCollider : public Collider {
public:
    const Vec3& size() const { return size_; }
    void SetSize(const Vec3& size) {
        size_ = size;
        Changed();
    }

protected:
    Vec4 ShapeParams() const override { return Vec4(size_, 0); }
    ColliderDesc Shape(const Vec3& scale) const override;

private:
    Vec3 size_{1, 1, 1};
};

class SphereCollider : public Collider {
public:
    float radius() const { return radius_; }
    void SetRadius(float radius) {
        radius_ = radius;
        Changed();
    }

protected:
    Vec4 ShapeParams() const override { return Vec4(radius_, 0, 0, 0); }
    ColliderDesc Shape(const Vec3& scale) const override;

private:
    float radius_ = 0.5f;
};

// Upright capsule: height along local Y with the caps.
class CapsuleCollider : public Collider {
public:
    float radius() const { return radius_; }
    void SetRadius(float radius) {
        radius_ = radius;
        Changed();
    }
    float height() const { return height_; }
    void SetHeight(float height) {
        height_ = height;
        Changed();
    }

protected:
    Vec4 ShapeParams() const override { return Vec4(radius_, height_, 0, 0); }
    ColliderDesc Shape(const Vec3& scale) const override;

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
};

class Rigidbody : public Component, private TransformWatcher {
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
    friend struct SyncLists;
    template <class T>
    friend struct StepList;
    // Its node moved: the step hands the world the new pose, unless the body itself put it there.
    void OnWorldStale() override;
    void OnLocalChanged() override {}
    BodyId body_;
    unsigned syncedStamp_ = ~0u;
    unsigned seenScaleStamp_ = ~0u;  // its node's, when the step last looked (its colliders depend on it)
    bool listed_ = false;            // on the step's list of bodies
    bool posing_ = false;            // moving its own node to where the world already has it
    std::uint32_t at_ = 0;           // its slot in the step's list while listed
    Transform* node_ = nullptr;      // this object's, kept from OnEnable for the step
};

}  // namespace eng

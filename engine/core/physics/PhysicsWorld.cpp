// PhysicsWorld's calls handed to its Bullet-backed inside, so no Bullet header reaches the game.
#include "engine/core/physics/PhysicsWorld.h"

#include "engine/core/physics/BulletWorld.h"

namespace eng {

// The Bullet-backed world is made at once, so `impl` is non-null from construction until the
// object is moved from, and the forwarding calls below dereference it without a check.
PhysicsWorld::PhysicsWorld() : impl(std::make_unique<BulletWorld>()) {}
// Defaulted here rather than in the header because deleting the held world needs BulletWorld's
// full definition, which this file includes.
PhysicsWorld::~PhysicsWorld() = default;
// The source is left with a null `impl`: afterwards it may only be destroyed or assigned to, as a
// forwarded call would dereference null.
PhysicsWorld::PhysicsWorld(PhysicsWorld&&) noexcept = default;
// The world held before is destroyed here. Ids carry only a number and not their world, so ids
// from the old world must not be used with the one moved in.
PhysicsWorld& PhysicsWorld::operator=(PhysicsWorld&&) noexcept = default;

void PhysicsWorld::SetGravity(glm::vec3 gravity) { impl->SetGravity(gravity); }
glm::vec3 PhysicsWorld::Gravity() const { return impl->Gravity(); }
// Layers are indices 0 to 31. Physics::NameToLayer gives "Default" 0 and the first other name 8 +
// 1 - 1 = 8.
void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) { impl->SetLayerCollision(a, b, collide); }
bool PhysicsWorld::LayersCollide(int a, int b) const { return impl->LayersCollide(a, b); }

BodyId PhysicsWorld::CreateBody(const BodyDesc& desc) { return impl->CreateBody(desc); }
void PhysicsWorld::DestroyBody(BodyId body) { impl->DestroyBody(body); }
bool PhysicsWorld::Exists(BodyId body) const { return impl->Exists(body); }
std::size_t PhysicsWorld::BodyCount() const { return impl->BodyCount(); }
std::size_t PhysicsWorld::ColliderCount() const { return impl->ColliderCount(); }

ColliderId PhysicsWorld::AddCollider(BodyId body, const ColliderDesc& desc) {
    return impl->AddCollider(body, desc);
}
void PhysicsWorld::RemoveCollider(ColliderId collider) { impl->RemoveCollider(collider); }
void PhysicsWorld::SetColliderEnabled(ColliderId c, bool enabled) { impl->SetColliderEnabled(c, enabled); }
bool PhysicsWorld::IsColliderEnabled(ColliderId c) const { return impl->IsColliderEnabled(c); }
bool PhysicsWorld::Exists(ColliderId collider) const { return impl->Exists(collider); }
// The collider keeps its id: Physics::Step goes on using the same `id_` afterwards and matches it
// against the ids in trigger events.
void PhysicsWorld::UpdateCollider(ColliderId c, const ColliderDesc& desc) { impl->UpdateCollider(c, desc); }
ColliderDesc PhysicsWorld::Collider(ColliderId collider) const { return impl->Collider(collider); }
BodyId PhysicsWorld::BodyOf(ColliderId collider) const { return impl->BodyOf(collider); }

BodyType PhysicsWorld::Type(BodyId body) const { return impl->Type(body); }
void PhysicsWorld::SetType(BodyId body, BodyType type) { impl->SetType(body, type); }
void PhysicsWorld::SetMass(BodyId body, float mass) { impl->SetMass(body, mass); }
void PhysicsWorld::SetUseGravity(BodyId body, bool useGravity) { impl->SetUseGravity(body, useGravity); }
void PhysicsWorld::SetLinearDamping(BodyId body, float damping) { impl->SetLinearDamping(body, damping); }
void PhysicsWorld::SetRotationLocks(BodyId body, glm::bvec3 locked) { impl->SetRotationLocks(body, locked); }
void PhysicsWorld::SetPositionLocks(BodyId body, glm::bvec3 locked) { impl->SetPositionLocks(body, locked); }

glm::vec3 PhysicsWorld::Position(BodyId body) const { return impl->Position(body); }
glm::quat PhysicsWorld::Rotation(BodyId body) const { return impl->Rotation(body); }
// Both halves come back through the references in one call, which Physics::Step uses to copy each
// simulated body to its node.
void PhysicsWorld::Pose(BodyId body, glm::vec3& position, glm::quat& rotation) const {
    impl->Pose(body, position, rotation);
}
// The nullopt marks the rotation as not given, so only a position is passed on.
void PhysicsWorld::SetPosition(BodyId body, glm::vec3 position) {
    impl->SetPose(body, position, std::nullopt, false);
}
void PhysicsWorld::SetRotation(BodyId body, glm::quat rotation) {
    impl->SetPose(body, std::nullopt, rotation, false);
}
void PhysicsWorld::SetPose(BodyId body, glm::vec3 position, glm::quat rotation) {
    impl->SetPose(body, position, rotation, false);
}
// Physics::Step calls this before Step, and only for nodes whose world stamp changed since the
// last sync.
void PhysicsWorld::SetPoseForStep(BodyId body, const glm::vec3& position, const glm::quat& rotation) {
    impl->SetPoseForStep(body, position, rotation);
}
// Differs from SetPose only in the last argument, true here and false there.
void PhysicsWorld::Teleport(BodyId body, glm::vec3 position, glm::quat rotation) {
    impl->SetPose(body, position, rotation, true);
}

glm::vec3 PhysicsWorld::LinearVelocity(BodyId body) const { return impl->LinearVelocity(body); }
void PhysicsWorld::SetLinearVelocity(BodyId body, glm::vec3 v) { impl->SetLinearVelocity(body, v); }
glm::vec3 PhysicsWorld::AngularVelocity(BodyId body) const { return impl->AngularVelocity(body); }
void PhysicsWorld::SetAngularVelocity(BodyId body, glm::vec3 v) { impl->SetAngularVelocity(body, v); }

void PhysicsWorld::Step(float seconds) { impl->Step(seconds); }

void PhysicsWorld::UseGeneralStep(bool general) { impl->UseGeneralStep(general); }
bool PhysicsWorld::UsesOwnStep() const { return impl->UsesOwnStep(); }
// This refers to the world's own list, so Physics::Step copies it before running handlers, which
// may destroy colliders and change the world.
const std::vector<TriggerEvent>& PhysicsWorld::TriggerEvents() const { return impl->TriggerEvents(); }

// An empty result means no hit. `layerMask` holds one bit per layer, so layer 8 alone is 1 << 8 =
// 256.
std::optional<SphereCastHit> PhysicsWorld::SphereCast(glm::vec3 origin, float radius, glm::vec3 direction,
                                                      float maxDistance, std::uint32_t layerMask,
                                                      bool hitTriggers) const {
    return impl->SphereCast(origin, radius, direction, maxDistance, layerMask, hitTriggers);
}

}  // namespace eng

// One fixed step of the Bullet world, the pair filter and sphere casts.
#include <algorithm>
#include <bit>
#include <string>

#include "engine/core/base/Log.h"
#include "engine/core/physics/BulletConvert.h"
#include "engine/core/physics/BulletWorld.h"

namespace eng {

using bullet::ToBt;
using bullet::ToGlm;

bool BulletWorld::IsTriggerObject(const btCollisionObject& object) {
    return object.getUserIndex() == TRIGGER_TAG;
}

const BulletWorld::Body& BulletWorld::OwnerOf(const btCollisionObject& object) const {
    if (IsTriggerObject(object)) return *static_cast<const ColliderRec*>(object.getUserPointer())->body;
    return *static_cast<const Body*>(object.getUserPointer());
}

// The collider behind one side of a contact or hit: a trigger is its own object, a solid is a child of
// its body's compound, named by the child index Bullet reports, or the body's lone collider.
const BulletWorld::ColliderRec* BulletWorld::ColliderAt(const btCollisionObject& object,
                                                        int childIndex) const {
    if (IsTriggerObject(object)) return static_cast<const ColliderRec*>(object.getUserPointer());
    const Body& body = *static_cast<const Body*>(object.getUserPointer());
    const btCompoundShape& compound = *body.compound;
    if (object.getCollisionShape() != &compound || (childIndex < 0 && compound.getNumChildShapes() == 1))
        childIndex = 0;
    if (childIndex < 0 || childIndex >= compound.getNumChildShapes()) return nullptr;
    return static_cast<const ColliderRec*>(compound.getChildShape(childIndex)->getUserPointer());
}

std::uint32_t BulletWorld::LayersOf(const btCollisionObject& object) const {
    if (IsTriggerObject(object))
        return 1u << static_cast<const ColliderRec*>(object.getUserPointer())->desc.layer;
    return static_cast<const Body*>(object.getUserPointer())->solidLayers;
}

bool BulletWorld::LayerSetsMeet(std::uint32_t layersA, std::uint32_t layersB) const {
    for (std::uint32_t rest = layersA; rest != 0; rest &= rest - 1)
        if (layerMasks[std::countr_zero(rest)] & layersB) return true;
    return false;
}

// Only bodies with solids are in Bullet's world; triggers have their own pass.
bool BulletWorld::ShouldPair(const btCollisionObject& a, const btCollisionObject& b) const {
    const Body& bodyA = OwnerOf(a);
    const Body& bodyB = OwnerOf(b);
    if (&bodyA == &bodyB) return false;
    if (bodyA.desc.type != BodyType::Dynamic && bodyB.desc.type != BodyType::Dynamic)
        return false;  // neither can move the other
    return LayerSetsMeet(LayersOf(a), LayersOf(b));
}

bool BulletWorld::PairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0,
                                                      btBroadphaseProxy* proxy1) const {
    return owner->ShouldPair(*static_cast<const btCollisionObject*>(proxy0->m_clientObject),
                             *static_cast<const btCollisionObject*>(proxy1->m_clientObject));
}

// Bullet has already turned each kinematic body's move into a velocity; the contacts are solved with the
// body still at its old pose, so what stands on it moves with it and ends the step resting on the new pose.
void BulletWorld::BeforeSolve(btDynamicsWorld* world, btScalar) {
    auto& self = *static_cast<BulletWorld*>(world->getWorldUserInfo());
    for (Body* body : self.movingKinematics) body->rigid->setWorldTransform(body->steppedPose);
}

void BulletWorld::Step(float seconds) {
    events.clear();
    if (!(seconds > 0.0f)) {
        Log::Error("PhysicsWorld::Step: step length must be positive, got " + std::to_string(seconds));
        return;
    }
    movingKinematics.clear();
    for (Body* body : bodyOrder) {
        if (body->desc.type != BodyType::Kinematic) continue;
        btRigidBody& rigid = *body->rigid;
        if (rigid.getWorldTransform() != body->steppedPose) {
            body->stillSteps = 0;
            body->targetPose = rigid.getWorldTransform();
            rigid.forceActivationState(DISABLE_DEACTIVATION);
            if (!body->inWorld) {
                // Bullet only gives the bodies in its world the velocity of their move.
                btVector3 linear, angular;
                btTransformUtil::calculateVelocity(body->steppedPose, body->targetPose, seconds, linear,
                                                   angular);
                rigid.setLinearVelocity(linear);
                rigid.setAngularVelocity(angular);
            }
            movingKinematics.push_back(body);
        } else if (body->stillSteps < 1000) {
            ++body->stillSteps;
        }
        if (body->stillSteps > 0 && rigid.getActivationState() != ISLAND_SLEEPING) {
            // Not moved this step: it rests, with no velocity to hand to what touches it.
            rigid.setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
            rigid.setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
            rigid.setInterpolationWorldTransform(body->steppedPose);
            rigid.forceActivationState(ISLAND_SLEEPING);
        }
    }
    world->stepSimulation(seconds, 0, seconds);  // no sub-steps: exactly one step of this length
    for (Body* body : movingKinematics) {
        body->rigid->setWorldTransform(body->targetPose);
        body->rigid->setInterpolationWorldTransform(body->targetPose);
        body->steppedPose = body->targetPose;
    }
    movingKinematics.clear();
    // The simulation found its contacts before moving anything, so the bounds of what moved are a step
    // behind. The next step brings them up to date anyway; a sphere cast before it refreshes the ones it
    // could hit (see RefreshBoundsFor).
    staleBounds.clear();
    for (Body* body : bodyOrder)
        if (body->inWorld && body->desc.type != BodyType::Static &&
            body->rigid->getActivationState() != ISLAND_SLEEPING)
            staleBounds.push_back(body);
    GatherTriggerEvents();
}

void BulletWorld::RefreshBoundsFor(std::uint32_t layerMask) const {
    for (Body*& body : staleBounds) {
        if (!body || !(body->solidLayers & layerMask)) continue;
        if (body->inWorld) world->updateSingleAabb(body->rigid.get());
        body = nullptr;
    }
}

bool BulletWorld::QueryMayHit(const btCollisionObject& object, std::uint32_t layerMask,
                              bool hitTriggers) const {
    if (IsTriggerObject(object) && !hitTriggers) return false;
    return (LayersOf(object) & layerMask) != 0;
}

std::optional<SphereCastHit> BulletWorld::SphereCast(glm::vec3 origin, float radius, glm::vec3 direction,
                                                     float maxDistance, std::uint32_t layerMask,
                                                     bool hitTriggers) const {
    const float length = glm::length(direction);
    if (!(radius > 0.0f) || !(maxDistance > 0.0f) || !(length > 1e-6f)) return std::nullopt;
    const glm::vec3 dir = direction / length;
    RefreshBoundsFor(layerMask);
    btSphereShape sphere(radius);
    const btTransform from(btQuaternion::getIdentity(), ToBt(origin));
    const btTransform to(btQuaternion::getIdentity(), ToBt(origin + dir * maxDistance));

    // Every collider the sweep meets is collected; the overlap test below then decides which count.
    struct Sweep : btCollisionWorld::ConvexResultCallback {
        const BulletWorld* owner = nullptr;
        std::uint32_t mask = 0;
        bool triggers = false;
        std::vector<CastCandidate>* found = nullptr;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return owner->QueryMayHit(*static_cast<const btCollisionObject*>(proxy->m_clientObject), mask,
                                      triggers);
        }
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
            const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            const ColliderRec* c = owner->ColliderAt(*r.m_hitCollisionObject, child);
            if (c && (mask >> c->desc.layer & 1u)) {
                const btVector3 n =
                    normalInWorldSpace
                        ? r.m_hitNormalLocal
                        : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
                found->push_back({c->id, r.m_hitFraction, r.m_hitPointLocal, n});
            }
            return m_closestHitFraction;
        }
    } sweep;
    sweep.owner = this;
    sweep.mask = layerMask;
    sweep.triggers = hitTriggers;
    castFound.clear();
    sweep.found = &castFound;
    world->convexSweepTest(&sphere, from, to, sweep);
    if (hitTriggers) CastAgainstTriggers(sphere, from, to, layerMask, sweep);
    if (castFound.empty()) return std::nullopt;

    struct Overlap : btCollisionWorld::ContactResultCallback {
        const BulletWorld* owner = nullptr;
        const btCollisionObject* probe = nullptr;
        std::uint32_t mask = 0;
        bool triggers = false;
        std::vector<std::uint32_t>* inside = nullptr;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return owner->QueryMayHit(*static_cast<const btCollisionObject*>(proxy->m_clientObject), mask,
                                      triggers);
        }
        btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int,
                                 int index0, const btCollisionObjectWrapper* wrap1, int,
                                 int index1) override {
            if (point.getDistance() >= 0.0f) return 0.0f;
            const bool probeFirst = wrap0->getCollisionObject() == probe;
            const btCollisionObjectWrapper* other = probeFirst ? wrap1 : wrap0;
            if (const ColliderRec* c =
                    owner->ColliderAt(*other->getCollisionObject(), probeFirst ? index1 : index0))
                inside->push_back(c->id);
            return 0.0f;
        }
    } overlap;
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(from);
    overlap.owner = this;
    overlap.probe = &probe;
    overlap.mask = layerMask;
    overlap.triggers = hitTriggers;
    castInside.clear();
    overlap.inside = &castInside;
    world->contactTest(&probe, overlap);
    if (hitTriggers)
        for (const ColliderRec* trigger : triggersInWorld)
            if ((layerMask >> trigger->desc.layer & 1u) && StartsInsideTrigger(*trigger, origin, radius))
                castInside.push_back(trigger->id);

    const CastCandidate* best = nullptr;
    for (const CastCandidate& c : castFound) {
        if (std::find(castInside.begin(), castInside.end(), c.collider) != castInside.end())
            continue;
        if (!best || c.fraction < best->fraction ||
            (c.fraction == best->fraction && c.collider < best->collider))
            best = &c;
    }
    if (!best) return std::nullopt;
    const ColliderRec& rec = *colliders.at(best->collider);
    SphereCastHit hit;
    hit.point = ToGlm(best->point);
    const float normalLength = best->normal.length();
    hit.normal = normalLength > 0.0f ? ToGlm(best->normal / normalLength) : -dir;
    hit.distance = best->fraction * maxDistance;
    hit.collider = ColliderId{rec.id};
    hit.body = BodyId{rec.body->id};
    hit.userId = rec.desc.userId;
    return hit;
}

}  // namespace eng

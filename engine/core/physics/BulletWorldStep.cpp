// One fixed step of the Bullet world and the pair filter.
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

// Bullet's forceActivationState only stores the state: a body on the move keeps the one it has, and the
// call (out of line in the library) is left out then.
void BulletWorld::ForceActivation(btRigidBody& rigid, int state) {
    if (rigid.getActivationState() != state) rigid.forceActivationState(state);
}

void BulletWorld::SettleMoveVelocity(const Body& body) {
    if (!body.moveVelocityPending) return;
    auto& pending = const_cast<Body&>(body);
    pending.moveVelocityPending = false;
    btVector3 linear, angular;
    btTransformUtil::calculateVelocity(body.moveFrom, body.steppedPose, body.moveSeconds, linear, angular);
    body.rigid->setLinearVelocity(linear);
    body.rigid->setAngularVelocity(angular);
}

void BulletWorld::Step(float seconds) {
    events.clear();
    if (!(seconds > 0.0f)) {
        Log::Error("PhysicsWorld::Step: step length must be positive, got " + std::to_string(seconds));
        return;
    }
    movingKinematics.clear();
    for (Body* body : stirredKinematics) {
        if (body->desc.type != BodyType::Kinematic) continue;
        btRigidBody& rigid = *body->rigid;
        const bool posed = body->posedSinceStep;
        body->posedSinceStep = false;
        if (posed && !SamePose(rigid.getWorldTransform(), body->steppedPose)) {
            body->stillSteps = 0;
            ForceActivation(rigid, DISABLE_DEACTIVATION);
            if (body->inWorld) {
                body->targetPose = rigid.getWorldTransform();
                movingKinematics.push_back(body);
            } else {
                // Bullet only gives the bodies in its world the velocity of their move; the others get
                // theirs when it is asked for. Nothing in the step looks at these (no solids: only triggers,
                // which the pass after the step places), so they are at their new pose from here on.
                body->moveVelocityPending = true;
                body->moveFrom = body->steppedPose;
                body->moveSeconds = seconds;
                body->steppedPose = rigid.getWorldTransform();
                rigid.setInterpolationWorldTransform(body->steppedPose);
            }
        } else if (body->stillSteps < 1000) {
            ++body->stillSteps;
        }
        if (body->stillSteps > 0 && rigid.getActivationState() != ISLAND_SLEEPING) {
            // Not moved this step: it rests, with no velocity to hand to what touches it.
            body->moveVelocityPending = false;
            rigid.setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
            rigid.setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
            rigid.setInterpolationWorldTransform(body->steppedPose);
            rigid.forceActivationState(ISLAND_SLEEPING);
        }
    }
    // Bodies that have settled leave the list until something poses or wakes them again.
    std::erase_if(stirredKinematics, [](Body* body) {
        const bool settled =
            body->desc.type != BodyType::Kinematic ||
            (body->stillSteps >= STILL_STEPS_TO_REST && body->rigid->getActivationState() == ISLAND_SLEEPING);
        if (settled) body->stirred = false;
        return settled;
    });
    if (UsesOwnStep()) {
        OwnContactStep(seconds);
    } else {
        // Every kinematic body that is not asleep is on the list; Bullet's passes look at these only.
        auto& awake = world->AwakeKinematics();
        awake.clear();
        for (Body* body : stirredKinematics)
            if (body->inWorld) awake.push_back(body->rigid.get());
        world->stepSimulation(seconds, 0, seconds);  // no sub-steps: exactly one step of this length
    }
    for (Body* body : movingKinematics) {
        body->rigid->setWorldTransform(body->targetPose);
        body->rigid->setInterpolationWorldTransform(body->targetPose);
        body->steppedPose = body->targetPose;
    }
    movingKinematics.clear();
    GatherTriggerEvents();
}

}  // namespace eng

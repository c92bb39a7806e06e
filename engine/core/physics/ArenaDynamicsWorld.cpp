// Bullet's per-step passes over the bodies that can be awake rather than over every object.
#include "engine/core/physics/ArenaDynamicsWorld.h"

#include <algorithm>
#include <new>

namespace eng {

ArenaDynamicsWorld::ArenaDynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                                       btConstraintSolver* solver, btCollisionConfiguration* configuration)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration) {
    // The world frees its island manager as it made it: in Bullet's aligned memory.
    m_islandManager->~btSimulationIslandManager();
    btAlignedFree(m_islandManager);
    void* memory = btAlignedAlloc(sizeof(ArenaIslandManager), 16);
    m_islandManager = new (memory) ArenaIslandManager(dynamicBodies);
}

void ArenaDynamicsWorld::addRigidBody(btRigidBody* body) {
    btDiscreteDynamicsWorld::addRigidBody(body);
    Enlist(*body);
}

void ArenaDynamicsWorld::addRigidBody(btRigidBody* body, int group, int mask) {
    btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
    Enlist(*body);
}

void ArenaDynamicsWorld::Enlist(btRigidBody& body) {
    if (!body.isStaticOrKinematicObject()) {
        dynamicBodies.push_back(&body);
        return;
    }
    // What Bullet's island pass gives every fixed object each step, given once (it may have been dynamic).
    body.setIslandTag(-1);
    body.setCompanionId(-2);
}

void ArenaDynamicsWorld::removeRigidBody(btRigidBody* body) {
    std::erase(dynamicBodies, body);
    std::erase(awakeKinematics, body);
    btDiscreteDynamicsWorld::removeRigidBody(body);
}

// Bullet's pass saves every kinematic body that is not asleep.
void ArenaDynamicsWorld::saveKinematicState(btScalar timeStep) {
    for (btRigidBody* body : awakeKinematics)
        if (body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject())
            body->saveKinematicState(timeStep);
}

// The active objects' bounds in the world's order of objects: each one queues its proxy in the
// broadphase, whose pair search (and so the order of pairs and contacts) follows that queue.
void ArenaDynamicsWorld::updateAabbs() {
    if (m_forceUpdateAllAabbs) {
        btDiscreteDynamicsWorld::updateAabbs();
        return;
    }
    awake.clear();
    for (btRigidBody* body : dynamicBodies)
        if (body->isActive()) awake.push_back(body);
    for (btRigidBody* body : awakeKinematics)
        if (body->isActive()) awake.push_back(body);
    std::sort(awake.begin(), awake.end(), [](const btCollisionObject* a, const btCollisionObject* b) {
        return a->getWorldArrayIndex() < b->getWorldArrayIndex();
    });
    for (btCollisionObject* object : awake) updateSingleAabb(object);
}

// Without continuous collision (no body has a motion threshold) Bullet's pass only resets the hit
// fractions, which the integration resets again.
void ArenaDynamicsWorld::createPredictiveContacts(btScalar timeStep) {
    releasePredictiveContacts();
    for (btRigidBody* body : dynamicBodies)
        if (body->getCcdSquareMotionThreshold() != 0) createPredictiveContactsInternal(&body, 1, timeStep);
}

// Kinematic and static bodies are not integrated; each dynamic body is on its own.
void ArenaDynamicsWorld::integrateTransforms(btScalar timeStep) {
    if (m_applySpeculativeContactRestitution) {
        btDiscreteDynamicsWorld::integrateTransforms(timeStep);
        return;
    }
    if (!dynamicBodies.empty())
        integrateTransformsInternal(dynamicBodies.data(), static_cast<int>(dynamicBodies.size()), timeStep);
}

}  // namespace eng

// Bullet's discrete world with the per-step passes that walk every object cut to the few that move.
#pragma once
#include <btBulletDynamicsCommon.h>

#include <vector>

#include "engine/core/physics/ArenaIslandManager.h"

namespace eng {

// An arena is a hundred resting tiles (kinematic, asleep) and a few characters and moving tiles, but
// Bullet's step walks all of its objects in several passes. These passes go over the bodies that can be
// awake instead, doing for each what Bullet's own pass does and in the same order where order matters,
// so a step gives the same results. A body changes between dynamic and kinematic by leaving the world
// and joining it again (Bullet sorts its bodies when they are added), as BulletWorld does.
class ArenaDynamicsWorld final : public btDiscreteDynamicsWorld {
public:
    ArenaDynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                       btConstraintSolver* solver, btCollisionConfiguration* configuration);

    void addRigidBody(btRigidBody* body) override;
    void addRigidBody(btRigidBody* body, int group, int mask) override;
    void removeRigidBody(btRigidBody* body) override;

    // The kinematic bodies the next step may find awake (set before each step by the owner, who keeps
    // every kinematic body that is not asleep on it); the others sleep and Bullet leaves them alone.
    std::vector<btRigidBody*>& AwakeKinematics() { return awakeKinematics; }
    const std::vector<btRigidBody*>& DynamicBodies() const { return dynamicBodies; }

    void updateAabbs() override;

protected:
    void saveKinematicState(btScalar timeStep) override;
    void createPredictiveContacts(btScalar timeStep) override;
    void integrateTransforms(btScalar timeStep) override;

private:
    void Enlist(btRigidBody& body);  // puts a body joining the world on its lists

    std::vector<btRigidBody*> dynamicBodies;  // the dynamic bodies in the world, in the order added
    std::vector<btRigidBody*> awakeKinematics;
    std::vector<btCollisionObject*> awake;  // reused by updateAabbs
};

}  // namespace eng

// Bullet's island bookkeeping over the arena's dynamic bodies instead of every object.
#pragma once
#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

#include <vector>

class btRigidBody;

namespace eng {

// Islands join only bodies that move (kinematic and static ones never merge one), yet Bullet's two
// passes that tag the bodies walk every object in the world each step. These walk the dynamic bodies in
// the world's order, which gives them the same tags and the union-find the same elements. The fixed
// bodies keep the "no island" tag they are given when they join the world; their solver mark, which
// the solver sets and clears itself, is left alone.
class ArenaIslandManager final : public btSimulationIslandManager {
public:
    // The world's dynamic bodies, kept by the world (in any order).
    explicit ArenaIslandManager(const std::vector<btRigidBody*>& dynamicBodies) : dynamics(dynamicBodies) {}

    void updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) override;
    void storeIslandActivationState(btCollisionWorld* world) override;

private:
    const std::vector<btRigidBody*>& dynamics;
    std::vector<btCollisionObject*> ordered;  // the dynamic bodies in the world's order, this step
};

}  // namespace eng

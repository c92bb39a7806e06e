// Island tags for the dynamic bodies only, in the world's order of objects.
#include "engine/core/physics/ArenaIslandManager.h"

#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <algorithm>

namespace eng {

// Bullet's pass numbers the dynamic objects in the world's order, resets every object's solver mark and
// hit fraction, and unites the islands of the pairs.
void ArenaIslandManager::updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) {
    ordered.assign(dynamics.begin(), dynamics.end());
    std::sort(ordered.begin(), ordered.end(), [](const btCollisionObject* a, const btCollisionObject* b) {
        return a->getWorldArrayIndex() < b->getWorldArrayIndex();
    });
    int index = 0;
    for (btCollisionObject* object : ordered) {
        object->setIslandTag(index++);
        object->setCompanionId(-1);
        object->setHitFraction(1.0f);
    }
    initUnionFind(index);
    findUnions(dispatcher, world);
}

// Each dynamic object gets its island's id, and the union-find element its place in the world.
void ArenaIslandManager::storeIslandActivationState(btCollisionWorld*) {
    int index = 0;
    for (btCollisionObject* object : ordered) {
        object->setIslandTag(getUnionFind().find(index));
        getUnionFind().getElement(index).m_sz = object->getWorldArrayIndex();
        object->setCompanionId(-1);
        ++index;
    }
}

}  // namespace eng

// The compound-against-box step: refresh the children's manifolds, meet the box with every child whose
// bounds reach it, and let go of the children that no longer do.
#include "engine/core/physics/CompoundBoxAlgorithm.h"

#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <LinearMath/btAabbUtil2.h>

#include <new>

namespace eng {

namespace {
// Reused by every pair: the step runs on one thread and the list is emptied after each use.
btManifoldArray childManifolds;
btAlignedObjectArray<const btDbvtNode*> treeStack;
constexpr int MAX_CACHED_CHILDREN = 8;
}  // namespace

btCollisionAlgorithm* CompoundBoxAlgorithm::CreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0Wrap,
    const btCollisionObjectWrapper* body1Wrap) {
    // The same size as Bullet's compound algorithm, so it comes from the dispatcher's pool like one.
    static_assert(sizeof(CompoundBoxAlgorithm) == sizeof(btCompoundCollisionAlgorithm));
    void* memory = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(CompoundBoxAlgorithm));
    return new (memory) CompoundBoxAlgorithm(ci, body0Wrap, body1Wrap, m_swapped);
}

void CompoundBoxAlgorithm::processCollision(const btCollisionObjectWrapper* body0Wrap,
                                            const btCollisionObjectWrapper* body1Wrap,
                                            const btDispatcherInfo& dispatchInfo,
                                            btManifoldResult* resultOut) {
    const btCollisionObjectWrapper* compoundWrap = m_isSwapped ? body1Wrap : body0Wrap;
    const btCollisionObjectWrapper* otherWrap = m_isSwapped ? body0Wrap : body1Wrap;
    const auto* compound = static_cast<const btCompoundShape*>(compoundWrap->getCollisionShape());
    const int count = compound->getNumChildShapes();
    // Closest-point queries, shape filters and big compounds take Bullet's general way.
    if (resultOut->m_closestPointDistanceThreshold > 0 || gCompoundChildShapePairCallback ||
        count > MAX_CACHED_CHILDREN) {
        btCompoundCollisionAlgorithm::processCollision(body0Wrap, body1Wrap, dispatchInfo, resultOut);
        return;
    }
    if (compound->getUpdateRevision() != m_compoundShapeRevision) {
        removeChildAlgorithms();
        preallocateChildAlgorithms(body0Wrap, body1Wrap);
        m_compoundShapeRevision = compound->getUpdateRevision();
    }
    if (m_childCollisionAlgorithms.size() == 0) return;

    // Contacts kept from the last step are moved with the bodies first.
    for (int i = 0; i < m_childCollisionAlgorithms.size(); ++i) {
        if (!m_childCollisionAlgorithms[i]) continue;
        m_childCollisionAlgorithms[i]->getAllContactManifolds(childManifolds);
        for (int m = 0; m < childManifolds.size(); ++m) {
            if (!childManifolds[m]->getNumContacts()) continue;
            resultOut->setPersistentManifold(childManifolds[m]);
            resultOut->refreshContactPoints();
            resultOut->setPersistentManifold(nullptr);
        }
        childManifolds.resize(0);
    }

    btVector3 otherMin, otherMax;
    otherWrap->getCollisionShape()->getAabb(otherWrap->getWorldTransform(), otherMin, otherMax);
    const btTransform& bodyWorld = compoundWrap->getWorldTransform();
    btTransform childWorld[MAX_CACHED_CHILDREN];
    bool reaches[MAX_CACHED_CHILDREN];
    const int children = m_childCollisionAlgorithms.size();
    for (int i = 0; i < children; ++i) {
        childWorld[i] = bodyWorld * compound->getChildTransform(i);
        btVector3 childMin, childMax;
        compound->getChildShape(i)->getAabb(childWorld[i], childMin, childMax);
        reaches[i] = TestAabbAgainstAabb2(childMin, childMax, otherMin, otherMax);
    }
    if (const btDbvt* tree = compound->getDynamicAabbTree()) {
        // The children the tree finds near the box in the body's frame, in the tree's order, as Bullet
        // visits them.
        btTransform otherInBody = bodyWorld.inverse() * otherWrap->getWorldTransform();
        btVector3 localMin, localMax;
        otherWrap->getCollisionShape()->getAabb(otherInBody, localMin, localMax);
        const ATTRIBUTE_ALIGNED16(btDbvtVolume) bounds = btDbvtVolume::FromMM(localMin, localMax);
        struct Visit : btDbvt::ICollide {
            CompoundBoxAlgorithm* self;
            const btCollisionObjectWrapper* compoundWrap;
            const btCollisionObjectWrapper* otherWrap;
            const btTransform* childWorld;
            const bool* reaches;
            const btDispatcherInfo* dispatchInfo;
            btManifoldResult* resultOut;
            void Process(const btDbvtNode* leaf) override {
                const int i = leaf->dataAsInt;
                if (reaches[i])
                    self->ProcessChild(compoundWrap, otherWrap, i, childWorld[i], *dispatchInfo, resultOut);
            }
        } visit;
        visit.self = this;
        visit.compoundWrap = compoundWrap;
        visit.otherWrap = otherWrap;
        visit.childWorld = childWorld;
        visit.reaches = reaches;
        visit.dispatchInfo = &dispatchInfo;
        visit.resultOut = resultOut;
        tree->collideTVNoStackAlloc(tree->m_root, bounds, treeStack, visit);
    } else {
        for (int i = 0; i < children; ++i)
            if (reaches[i]) ProcessChild(compoundWrap, otherWrap, i, childWorld[i], dispatchInfo, resultOut);
    }
    // A child that no longer reaches the box lets its contacts go.
    for (int i = 0; i < children; ++i) {
        if (!m_childCollisionAlgorithms[i] || reaches[i]) continue;
        m_childCollisionAlgorithms[i]->~btCollisionAlgorithm();
        m_dispatcher->freeCollisionAlgorithm(m_childCollisionAlgorithms[i]);
        m_childCollisionAlgorithms[i] = nullptr;
    }
}

void CompoundBoxAlgorithm::ProcessChild(const btCollisionObjectWrapper* compoundWrap,
                                        const btCollisionObjectWrapper* otherWrap, int index,
                                        const btTransform& childWorld, const btDispatcherInfo& dispatchInfo,
                                        btManifoldResult* resultOut) {
    const auto* compound = static_cast<const btCompoundShape*>(compoundWrap->getCollisionShape());
    const btCollisionShape* childShape = compound->getChildShape(index);
    btTransform preTransform = compound->getChildTransform(index);
    if (compoundWrap->m_preTransform) preTransform = preTransform * *compoundWrap->m_preTransform;
    const btCollisionObjectWrapper childWrap(compoundWrap, childShape, compoundWrap->getCollisionObject(),
                                             childWorld, preTransform, -1, index);
    if (!m_childCollisionAlgorithms[index])
        m_childCollisionAlgorithms[index] =
            m_dispatcher->findAlgorithm(&childWrap, otherWrap, m_sharedManifold, BT_CONTACT_POINT_ALGORITHMS);
    btCollisionAlgorithm* algorithm = m_childCollisionAlgorithms[index];

    // The result names the child as its side of the contact while the child's algorithm runs.
    const bool compoundFirst = resultOut->getBody0Internal() == compoundWrap->getCollisionObject();
    const btCollisionObjectWrapper* kept =
        compoundFirst ? resultOut->getBody0Wrap() : resultOut->getBody1Wrap();
    if (compoundFirst) {
        resultOut->setBody0Wrap(&childWrap);
        resultOut->setShapeIdentifiersA(-1, index);
    } else {
        resultOut->setBody1Wrap(&childWrap);
        resultOut->setShapeIdentifiersB(-1, index);
    }
    algorithm->processCollision(&childWrap, otherWrap, dispatchInfo, resultOut);
    if (compoundFirst)
        resultOut->setBody0Wrap(kept);
    else
        resultOut->setBody1Wrap(kept);
}

}  // namespace eng

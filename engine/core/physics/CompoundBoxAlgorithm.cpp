// The compound-against-box step: refresh the children's manifolds, meet the box with every child whose
// bounds reach it, and let go of the children that no longer do.
#include "engine/core/physics/CompoundBoxAlgorithm.h"

#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <LinearMath/btAabbUtil2.h>

#include <new>
#include <typeinfo>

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
    btVector3 childCentre[MAX_CACHED_CHILDREN];
    bool reaches[MAX_CACHED_CHILDREN];
    const int children = m_childCollisionAlgorithms.size();
    const btDbvt* tree = compound->getDynamicAabbTree();
    // A character's spheres on a tile, the pair met most: a sphere needs only its centre, for its bounds
    // and for the sphere-box test, which is run here without a wrapper and a virtual call per child.
    // Contacts go through the result as the child's own algorithm would add them; only a contact
    // callback, which reads the child's wrapper, needs the general way.
    bool spheresOnBox = !tree && !gContactAddedCallback &&
                        otherWrap->getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE;
    for (int i = 0; i < children && spheresOnBox; ++i)
        spheresOnBox = compound->getChildShape(i)->getShapeType() == SPHERE_SHAPE_PROXYTYPE;
    for (int i = 0; i < children; ++i) {
        btVector3 childMin, childMax;
        if (spheresOnBox) {
            // The same sums as the child's world transform and btSphereShape::getAabb.
            childCentre[i] = bodyWorld(compound->getChildTransform(i).getOrigin());
            const btScalar radius =
                static_cast<const btSphereShape*>(compound->getChildShape(i))->getRadius();
            const btVector3 extent(radius, radius, radius);
            childMin = childCentre[i] - extent;
            childMax = childCentre[i] + extent;
        } else {
            childWorld[i] = bodyWorld * compound->getChildTransform(i);
            compound->getChildShape(i)->getAabb(childWorld[i], childMin, childMax);
        }
        reaches[i] = TestAabbAgainstAabb2(childMin, childMax, otherMin, otherMax);
    }
    if (tree) {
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
        for (int i = 0; i < children; ++i) {
            if (!reaches[i]) continue;
            if (!spheresOnBox || !m_childCollisionAlgorithms[i] ||
                typeid(*m_childCollisionAlgorithms[i]) != typeid(btSphereBoxCollisionAlgorithm)) {
                if (spheresOnBox) childWorld[i] = bodyWorld * compound->getChildTransform(i);
                ProcessChild(compoundWrap, otherWrap, i, childWorld[i], dispatchInfo, resultOut);
                continue;
            }
            SphereOnBox(static_cast<btSphereBoxCollisionAlgorithm&>(*m_childCollisionAlgorithms[i]),
                        compoundWrap, otherWrap, i, childCentre[i], resultOut);
        }
    }
    // A child that no longer reaches the box lets its contacts go.
    for (int i = 0; i < children; ++i) {
        if (!m_childCollisionAlgorithms[i] || reaches[i]) continue;
        m_childCollisionAlgorithms[i]->~btCollisionAlgorithm();
        m_dispatcher->freeCollisionAlgorithm(m_childCollisionAlgorithms[i]);
        m_childCollisionAlgorithms[i] = nullptr;
    }
}

// What btSphereBoxCollisionAlgorithm::processCollision does for the child, with its centre already known.
void CompoundBoxAlgorithm::SphereOnBox(btSphereBoxCollisionAlgorithm& algorithm,
                                       const btCollisionObjectWrapper* compoundWrap,
                                       const btCollisionObjectWrapper* otherWrap, int index,
                                       const btVector3& centre, btManifoldResult* resultOut) {
    if (resultOut->getBody0Internal() == compoundWrap->getCollisionObject())
        resultOut->setShapeIdentifiersA(-1, index);
    else
        resultOut->setShapeIdentifiersB(-1, index);
    algorithm.getAllContactManifolds(childManifolds);
    btPersistentManifold* manifold = childManifolds.size() ? childManifolds[0] : nullptr;
    childManifolds.resize(0);
    if (!manifold) return;
    const auto* compound = static_cast<const btCompoundShape*>(compoundWrap->getCollisionShape());
    const btScalar radius = static_cast<const btSphereShape*>(compound->getChildShape(index))->getRadius();
    resultOut->setPersistentManifold(manifold);
    btVector3 pointOnBox, normal;
    btScalar depth;
    if (algorithm.getSphereDistance(otherWrap, pointOnBox, normal, depth, centre, radius,
                                    manifold->getContactBreakingThreshold()))
        resultOut->addContactPoint(normal, pointOnBox, depth);
    if (manifold->getNumContacts()) resultOut->refreshContactPoints();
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

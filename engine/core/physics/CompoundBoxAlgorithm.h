// Contacts between a body of several colliders (a character's two spheres) and a lone box (a tile).
#pragma once
#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>

class btSphereBoxCollisionAlgorithm;

namespace eng {

// Bullet's own compound algorithm, children and manifolds included, with a leaner step: the box's world
// bounds are worked out once per pair instead of twice per child, and each child's once. The children
// meet the box through the same algorithms in the same order (the child tree's, where there is one), so
// the contacts are the ones Bullet's step would make. Sphere children (a character's) are met through
// their sphere-box algorithm's distance test directly.
class CompoundBoxAlgorithm : public btCompoundCollisionAlgorithm {
public:
    using btCompoundCollisionAlgorithm::btCompoundCollisionAlgorithm;

    void processCollision(const btCollisionObjectWrapper* body0Wrap,
                          const btCollisionObjectWrapper* body1Wrap, const btDispatcherInfo& dispatchInfo,
                          btManifoldResult* resultOut) override;

    struct CreateFunc : btCollisionAlgorithmCreateFunc {
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                       const btCollisionObjectWrapper* body0Wrap,
                                                       const btCollisionObjectWrapper* body1Wrap) override;
    };

    // Meets the box with child `index`, placed at `childWorld` (public for the tree walk's visitor).
    void ProcessChild(const btCollisionObjectWrapper* compoundWrap, const btCollisionObjectWrapper* otherWrap,
                      int index, const btTransform& childWorld, const btDispatcherInfo& dispatchInfo,
                      btManifoldResult* resultOut);

private:
    // Meets the box with sphere child `index`, centred at `centre`, through its sphere-box algorithm.
    void SphereOnBox(btSphereBoxCollisionAlgorithm& algorithm, const btCollisionObjectWrapper* compoundWrap,
                     const btCollisionObjectWrapper* otherWrap, int index, const btVector3& centre,
                     btManifoldResult* resultOut);
};

}  // namespace eng

// The compound-against-box step gives exactly the contacts of Bullet's own compound algorithm: a body of
// two spheres sliding and turning across a field of box tiles moves bit for bit the same in a world with
// it and in one without.
#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "engine/core/physics/CompoundBoxAlgorithm.h"

namespace eng {
namespace {

struct Scene {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    btSphereBoxCollisionAlgorithm::CreateFunc sphereBox, boxSphere;
    CompoundBoxAlgorithm::CreateFunc compoundBox, boxCompound;
    btBoxShape tileShape{btVector3(0.96f, 0.25f, 0.96f)};
    btSphereShape sphere{0.4f};
    btBoxShape headBox{btVector3(0.3f, 0.3f, 0.3f)};
    btCompoundShape body;
    std::vector<std::unique_ptr<btRigidBody>> tiles;
    std::unique_ptr<btRigidBody> chara;

    Scene(bool lean, bool childTree, bool boxHead) : body(childTree) {
        boxSphere.m_swapped = true;
        dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &sphereBox);
        dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &boxSphere);
        if (lean) {
            boxCompound.m_swapped = true;
            dispatcher.registerCollisionCreateFunc(COMPOUND_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE,
                                                   &compoundBox);
            dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, COMPOUND_SHAPE_PROXYTYPE,
                                                   &boxCompound);
        }
        for (int x = -1; x <= 1; ++x)
            for (int z = -1; z <= 1; ++z) {
                btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, &tileShape);
                info.m_startWorldTransform.setIdentity();
                info.m_startWorldTransform.setOrigin(btVector3(x * 2.0f, -0.25f, z * 2.0f));
                tiles.push_back(std::make_unique<btRigidBody>(info));
                world.addRigidBody(tiles.back().get());
            }
        body.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.4f, 0)), &sphere);
        body.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 1.2f, 0)),
                           boxHead ? static_cast<btCollisionShape*>(&headBox) : &sphere);
        btVector3 inertia;
        body.calculateLocalInertia(1.0f, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &body, inertia);
        info.m_startWorldTransform.setIdentity();
        info.m_startWorldTransform.setOrigin(btVector3(-2.0f, 0.05f, -1.5f));
        chara = std::make_unique<btRigidBody>(info);
        chara->setAngularFactor(btVector3(0, 0, 0));
        chara->setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(chara.get());
    }

    // Walks it diagonally over the tile seams, turning it as a character turns to face its way.
    void Step(int i) {
        btTransform t = chara->getWorldTransform();
        t.setRotation(btQuaternion(btVector3(0, 1, 0), 0.05f * static_cast<float>(i)));
        chara->setWorldTransform(t);
        const btVector3 v = chara->getLinearVelocity();
        chara->setLinearVelocity(btVector3(1.5f, v.y(), 1.2f - 0.02f * static_cast<float>(i)));
        world.stepSimulation(0.02f, 0, 0.02f);
    }
};

TEST(CompoundBoxAlgorithm, MovesABodyExactlyAsBulletsCompoundAlgorithmDoes) {
    // Two spheres (met by the sphere-box test directly), with and without a child tree, and a sphere
    // under a box (every child through its own algorithm).
    for (const auto& [childTree, boxHead] :
         {std::pair(false, false), std::pair(true, false), std::pair(false, true)}) {
        Scene stock(false, childTree, boxHead), lean(true, childTree, boxHead);
        int stepsTouching = 0;
        for (int i = 0; i < 150; ++i) {
            stock.Step(i);
            lean.Step(i);
            const btTransform& a = stock.chara->getWorldTransform();
            const btTransform& b = lean.chara->getWorldTransform();
            ASSERT_EQ(a.getOrigin(), b.getOrigin()) << "step " << i << (childTree ? " with" : " without")
                                                    << " tree" << (boxHead ? ", box head" : "");
            ASSERT_EQ(stock.chara->getLinearVelocity(), lean.chara->getLinearVelocity()) << "step " << i;
            ASSERT_EQ(stock.dispatcher.getNumManifolds(), lean.dispatcher.getNumManifolds()) << "step " << i;
            int contacts = 0;
            for (int m = 0; m < lean.dispatcher.getNumManifolds(); ++m)
                contacts += lean.dispatcher.getManifoldByIndexInternal(m)->getNumContacts();
            if (contacts > 0) ++stepsTouching;
        }
        // It stood on the tiles all the way (never fell through a seam) and walked off the far corner.
        EXPECT_GT(stepsTouching, 100);
        EXPECT_GT(lean.chara->getWorldTransform().getOrigin().x(), 1.5f);
    }
}

}  // namespace
}  // namespace eng

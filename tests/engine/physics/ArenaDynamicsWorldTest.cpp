// The arena world's passes over the awake bodies and its island tags step a field exactly as Bullet's
// world does: balls dropped on a grid of resting tiles and on each other, some tiles sinking under them
// and one put to sleep again, move bit for bit the same in both.
#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/physics/ArenaDynamicsWorld.h"
#include "engine/core/physics/SweepBroadphase.h"

namespace eng {
namespace {

template <class World>
struct Field {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    SweepBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    World world{&dispatcher, &broadphase, &solver, &configuration};
    btBoxShape tileShape{btVector3(0.96f, 0.25f, 0.96f)};
    btSphereShape ballShape{0.4f};
    std::vector<std::unique_ptr<btRigidBody>> tiles, balls;

    Field() {
        world.setForceUpdateAllAabbs(false);
        for (int x = 0; x < 5; ++x)
            for (int z = 0; z < 5; ++z) {
                btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, &tileShape);
                info.m_startWorldTransform.setIdentity();
                info.m_startWorldTransform.setOrigin(btVector3(x * 2.0f, -0.25f, z * 2.0f));
                tiles.push_back(std::make_unique<btRigidBody>(info));
                btRigidBody& tile = *tiles.back();
                tile.setCollisionFlags(tile.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
                world.addRigidBody(&tile);
                tile.forceActivationState(ISLAND_SLEEPING);
            }
        for (int i = 0; i < 6; ++i) {
            btVector3 inertia;
            ballShape.calculateLocalInertia(1.0f, inertia);
            btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &ballShape, inertia);
            info.m_startWorldTransform.setIdentity();
            info.m_startWorldTransform.setOrigin(btVector3(0.7f + 1.3f * i, 1.0f + 0.3f * i, 1.1f * i));
            balls.push_back(std::make_unique<btRigidBody>(info));
            balls.back()->forceActivationState(DISABLE_DEACTIVATION);
            balls.back()->setLinearVelocity(btVector3(0.2f, 0.0f, -0.05f * i));
            world.addRigidBody(balls.back().get());
        }
        // One more dropped onto the first: the two touch, and make one island.
        btVector3 inertia;
        ballShape.calculateLocalInertia(1.0f, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &ballShape, inertia);
        info.m_startWorldTransform.setIdentity();
        info.m_startWorldTransform.setOrigin(btVector3(0.75f, 2.2f, 0.05f));
        balls.push_back(std::make_unique<btRigidBody>(info));
        balls.back()->forceActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(balls.back().get());
        // A body taken out keeps no pass of the step; the last object takes its place in the world's order.
        world.removeRigidBody(balls[2].get());
    }

    // Tiles 6, 12 and 17 sink from step 20 on; tile 17 comes to rest again at step 60. A tile that moves is
    // kept awake, one that rests is put to sleep, as the game's physics does.
    void Step(int i, std::vector<btRigidBody*>* awake) {
        if (awake) awake->clear();
        for (int index : {6, 12, 17}) {
            btRigidBody& tile = *tiles[index];
            const bool sinks = i >= 20 && !(index == 17 && i >= 60);
            if (sinks) {
                btTransform t = tile.getWorldTransform();
                t.setOrigin(t.getOrigin() - btVector3(0.0f, 0.01f, 0.0f));
                tile.setWorldTransform(t);
                tile.forceActivationState(DISABLE_DEACTIVATION);
                if (awake) awake->push_back(&tile);
            } else if (tile.getActivationState() != ISLAND_SLEEPING) {
                tile.setLinearVelocity(btVector3(0, 0, 0));
                tile.setInterpolationWorldTransform(tile.getWorldTransform());
                tile.forceActivationState(ISLAND_SLEEPING);
            }
        }
        world.stepSimulation(0.02f, 0, 0.02f);
    }
};

TEST(ArenaDynamicsWorld, StepsAFieldBitForBitAsBulletsWorldDoes) {
    Field<btDiscreteDynamicsWorld> stock;
    Field<ArenaDynamicsWorld> arena;
    int contactsSeen = 0, ballsTouching = 0;
    for (int i = 0; i < 120; ++i) {
        stock.Step(i, nullptr);
        arena.Step(i, &arena.world.AwakeKinematics());
        for (std::size_t b = 0; b < stock.balls.size(); ++b) {
            ASSERT_EQ(stock.balls[b]->getWorldTransform().getOrigin(),
                      arena.balls[b]->getWorldTransform().getOrigin())
                << "ball " << b << " step " << i;
            ASSERT_EQ(stock.balls[b]->getLinearVelocity(), arena.balls[b]->getLinearVelocity())
                << "ball " << b << " step " << i;
        }
        ASSERT_EQ(stock.dispatcher.getNumManifolds(), arena.dispatcher.getNumManifolds()) << "step " << i;
        for (int m = 0; m < arena.dispatcher.getNumManifolds(); ++m) {
            const btPersistentManifold& manifold = *arena.dispatcher.getManifoldByIndexInternal(m);
            contactsSeen += manifold.getNumContacts();
            const btCollisionObject* first = arena.balls[0].get();
            const btCollisionObject* last = arena.balls[6].get();
            if (manifold.getNumContacts() > 0 &&
                ((manifold.getBody0() == first && manifold.getBody1() == last) ||
                 (manifold.getBody0() == last && manifold.getBody1() == first)))
                ++ballsTouching;
        }
    }
    // The balls landed and rolled on the tiles, the ones on a sinking tile went down with it (ball 4 only
    // until its tile stopped), and the ball taken out of the world stayed where it was.
    EXPECT_GT(contactsSeen, 300);
    const float y3 = arena.balls[3]->getWorldTransform().getOrigin().y();
    const float y4 = arena.balls[4]->getWorldTransform().getOrigin().y();
    EXPECT_LT(y3, -0.5f);
    EXPECT_LT(y4, 0.1f);
    EXPECT_GT(y4, y3 + 0.3f);
    EXPECT_GT(ballsTouching, 0);  // the last ball landed on the first
    EXPECT_EQ(arena.balls[2]->getWorldTransform().getOrigin(),
              Field<ArenaDynamicsWorld>().balls[2]->getWorldTransform().getOrigin());
}

}  // namespace
}  // namespace eng

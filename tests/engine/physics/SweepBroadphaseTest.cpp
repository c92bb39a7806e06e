// The sorted broadphase: pairs begin when bounds meet and end when they part, only for bodies that can
// move each other, and go with a destroyed proxy; queries report the proxies their bounds meet.
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionDispatch/btDefaultCollisionConfiguration.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "engine/core/physics/SweepBroadphase.h"

namespace eng {
namespace {

struct SweepBroadphaseTest : ::testing::Test {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    SweepBroadphase broadphase;
    btCollisionObject objects[40];

    // A unit box at x (and y, z) whose object is fixed (static) or free to move.
    btBroadphaseProxy* Add(int index, btVector3 at, bool fixed) {
        objects[index].setCollisionFlags(fixed ? btCollisionObject::CF_STATIC_OBJECT : 0);
        const btVector3 half(0.5f, 0.5f, 0.5f);
        return broadphase.createProxy(at - half, at + half, BOX_SHAPE_PROXYTYPE, &objects[index], 1, -1,
                                      &dispatcher);
    }
    void Move(btBroadphaseProxy* proxy, btVector3 at) {
        const btVector3 half(0.5f, 0.5f, 0.5f);
        broadphase.setAabb(proxy, at - half, at + half, &dispatcher);
    }
    std::set<std::pair<const void*, const void*>> Pairs() {
        broadphase.calculateOverlappingPairs(&dispatcher);
        std::set<std::pair<const void*, const void*>> out;
        const auto& pairs = broadphase.getOverlappingPairCache()->getOverlappingPairArray();
        for (int i = 0; i < pairs.size(); ++i) {
            const void* a = pairs[i].m_pProxy0->m_clientObject;
            const void* b = pairs[i].m_pProxy1->m_clientObject;
            out.insert(a < b ? std::pair(a, b) : std::pair(b, a));
        }
        return out;
    }
    std::pair<const void*, const void*> Pair(int a, int b) const {
        const void* pa = &objects[a];
        const void* pb = &objects[b];
        return pa < pb ? std::pair(pa, pb) : std::pair(pb, pa);
    }
};

TEST_F(SweepBroadphaseTest, PairsBeginWhenBoundsMeetAndEndWhenTheyPart) {
    // A row of fixed tiles, touching each other, and a moving body over the first.
    Add(0, {0, 0, 0}, true);
    Add(1, {1, 0, 0}, true);
    Add(2, {2, 0, 0}, true);
    btBroadphaseProxy* mover = Add(3, {-0.2f, 0.9f, 0}, false);
    EXPECT_EQ(Pairs(), (std::set{Pair(3, 0)}));  // fixed tiles never pair with each other

    Move(mover, {0.5f, 0.9f, 0});
    EXPECT_EQ(Pairs(), (std::set{Pair(3, 0), Pair(3, 1)}));
    Move(mover, {1.8f, 0.9f, 0});
    EXPECT_EQ(Pairs(), (std::set{Pair(3, 1), Pair(3, 2)}));
    Move(mover, {1.8f, 5.0f, 0});  // apart in height only
    EXPECT_TRUE(Pairs().empty());

    // A fixed tile moved under it (a sinking tile rising back, say) is found from the tile's side.
    btBroadphaseProxy* tile = Add(4, {9, 0, 0}, true);
    EXPECT_TRUE(Pairs().empty());
    Move(tile, {1.8f, 4.5f, 0});
    EXPECT_EQ(Pairs(), (std::set{Pair(3, 4)}));
}

TEST_F(SweepBroadphaseTest, TwoMovingBodiesMeetOnceAndADestroyedProxyTakesItsPairsAlong) {
    btBroadphaseProxy* a = Add(0, {0, 0, 0}, false);
    btBroadphaseProxy* b = Add(1, {5, 0, 0}, false);
    Add(2, {-5, 0, 0}, true);
    EXPECT_TRUE(Pairs().empty());
    Move(a, {2, 0, 0});
    Move(b, {2.5f, 0.5f, 0.5f});
    EXPECT_EQ(Pairs(), (std::set{Pair(0, 1)}));
    EXPECT_EQ(broadphase.getOverlappingPairCache()->getNumOverlappingPairs(), 1);
    broadphase.destroyProxy(a, &dispatcher);
    EXPECT_TRUE(Pairs().empty());
    EXPECT_EQ(broadphase.ProxyCount(), 2u);

    // A wide fixed proxy starting far to the left is still found by a small body near its right end.
    Move(b, {25, 0, 0});
    objects[5].setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    broadphase.createProxy({-30, -1, -1}, {20, 1, 1}, BOX_SHAPE_PROXYTYPE, &objects[5], 1, -1, &dispatcher);
    EXPECT_TRUE(Pairs().empty());
    Move(b, {15, 0, 0});
    EXPECT_EQ(Pairs(), (std::set{Pair(1, 5)}));
}

TEST_F(SweepBroadphaseTest, PairsThatMetStayWhileTheyMeetAndComeBackWithAProxyMadeAgain) {
    Add(0, {0, 0, 0}, true);
    btBroadphaseProxy* tile = Add(1, {1, 0, 0}, true);
    btBroadphaseProxy* mover = Add(2, {0.5f, 0.9f, 0}, false);
    EXPECT_EQ(Pairs(), (std::set{Pair(2, 0), Pair(2, 1)}));
    for (float x : {0.55f, 0.6f, 0.45f}) {  // a character shuffling on its two tiles
        Move(mover, {x, 0.9f, 0});
        EXPECT_EQ(Pairs(), (std::set{Pair(2, 0), Pair(2, 1)})) << x;
    }
    // A body re-added (its layers changed, say) gets a new proxy in the same place: the pair the old
    // one took along is found again, while the mover keeps still and then as it moves on.
    broadphase.destroyProxy(tile, &dispatcher);
    EXPECT_EQ(Pairs(), (std::set{Pair(2, 0)}));
    Add(1, {1, 0, 0}, true);
    EXPECT_EQ(Pairs(), (std::set{Pair(2, 0), Pair(2, 1)}));
    Move(mover, {0.5f, 0.9f, 0});
    EXPECT_EQ(Pairs(), (std::set{Pair(2, 0), Pair(2, 1)}));
    EXPECT_EQ(broadphase.getOverlappingPairCache()->getNumOverlappingPairs(), 2);
}

// Tiles in a grid (columns share their left ends) and bodies wandering over them, a few moved at a time
// and some far: after every search the pairs are exactly the meeting bounds of two bodies that are not
// both fixed.
TEST_F(SweepBroadphaseTest, PairsMatchTheMeetingBoundsAsBodiesWanderOverAGrid) {
    std::vector<btBroadphaseProxy*> proxies;
    std::vector<btVector3> at;
    for (int i = 0; i < 40; ++i) {
        const bool tile = i < 30;
        at.push_back(tile ? btVector3(float(i % 6), 0, float(i / 6))
                          : btVector3(float(i - 30) * 0.6f, 0.8f, 2));
        proxies.push_back(Add(i, at.back(), tile));
    }
    unsigned seed = 12345;
    auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 8; };
    for (int round = 0; round < 300; ++round) {
        for (int k = 0; k < 3; ++k) {
            const int i = int(next() % 40);
            const float reach = next() % 4 == 0 ? 3.0f : 0.3f;  // now and then a long way
            const auto step = [&] { return (float(next() % 1000) / 500.0f - 1.0f) * reach; };
            at[i] = btVector3(std::clamp(at[i].x() + step(), -1.0f, 7.0f), i < 30 ? 0.0f : 0.8f,
                              std::clamp(at[i].z() + step(), -1.0f, 6.0f));
            Move(proxies[i], at[i]);
        }
        std::set<std::pair<const void*, const void*>> expected;
        for (int a = 0; a < 40; ++a)
            for (int b = a + 1; b < 40; ++b)
                if ((a >= 30 || b >= 30) && std::abs(at[a].x() - at[b].x()) <= 1.0f &&
                    std::abs(at[a].y() - at[b].y()) <= 1.0f && std::abs(at[a].z() - at[b].z()) <= 1.0f)
                    expected.insert(Pair(a, b));
        ASSERT_EQ(Pairs(), expected) << "round " << round;
    }
}

TEST_F(SweepBroadphaseTest, QueriesReportTheProxiesTheirBoundsMeet) {
    Add(0, {0, 0, 0}, true);
    Add(1, {3, 0, 0}, true);
    Add(2, {6, 0, 0}, false);
    struct Collect : btBroadphaseRayCallback {
        std::set<const void*> seen;
        bool process(const btBroadphaseProxy* proxy) override {
            seen.insert(proxy->m_clientObject);
            return true;
        }
    } box, ray;
    broadphase.aabbTest({2, -1, -1}, {7, 1, 1}, box);
    EXPECT_EQ(box.seen, (std::set<const void*>{&objects[1], &objects[2]}));
    broadphase.rayTest({-5, 0, 0}, {3, 0, 0}, ray);
    EXPECT_EQ(ray.seen, (std::set<const void*>{&objects[0], &objects[1]}));
}

}  // namespace
}  // namespace eng

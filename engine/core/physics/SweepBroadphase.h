// Bullet's broadphase for a small arena: every proxy in one list sorted along x, and each step only the
// proxies whose bounds were set since the last step look for new pairs and drop the ones they left. The
// arena's few dozen moving bodies among ~150 resting tiles cost a fraction of what a tree update would.
#pragma once
#include <BulletCollision/BroadphaseCollision/btBroadphaseInterface.h>
#include <BulletCollision/BroadphaseCollision/btBroadphaseProxy.h>
#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

#include <memory>
#include <vector>

namespace eng {

class SweepBroadphase final : public btBroadphaseInterface {
public:
    SweepBroadphase();
    ~SweepBroadphase() override;
    SweepBroadphase(const SweepBroadphase&) = delete;
    SweepBroadphase& operator=(const SweepBroadphase&) = delete;

    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                   void* userPtr, int collisionFilterGroup, int collisionFilterMask,
                                   btDispatcher* dispatcher) override;
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;
    void getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const override;

    void rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
                 const btVector3& aabbMin = btVector3(0, 0, 0),
                 const btVector3& aabbMax = btVector3(0, 0, 0)) override;
    void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                  btBroadphaseAabbCallback& callback) override;

    void calculateOverlappingPairs(btDispatcher* dispatcher) override;
    btOverlappingPairCache* getOverlappingPairCache() override { return pairCache.get(); }
    const btOverlappingPairCache* getOverlappingPairCache() const override { return pairCache.get(); }
    void getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const override;
    void printStats() override {}

    std::size_t ProxyCount() const { return sorted.size(); }

private:
    struct Proxy : btBroadphaseProxy {
        bool moved = false;     // bounds set since the last pair search
        std::size_t entry = 0;  // where it sits in `sorted`
        // Its bounds when the last pair search ended (none before its first): every two proxies whose
        // bounds met then have their pair, unless the filter refused it, and both stay so until one
        // moves away (a change of the filter's answer re-adds the proxy).
        // Its object is static or kinematic (it keeps that while it has the proxy: Bullet adds a body
        // again when its type changes).
        bool fixed = false;
        bool searched = false;
        btVector3 searchedMin{0, 0, 0}, searchedMax{0, 0, 0};
    };
    // A proxy's bounds copied beside it, so a search rejects most candidates without reading the proxy.
    struct Entry {
        float minX = 0, maxX = 0, minY = 0, maxY = 0, minZ = 0, maxZ = 0;
        Proxy* proxy = nullptr;
    };
    static bool Overlap(const Proxy& a, const Proxy& b);
    static bool MetAtLastSearch(const Proxy& a, const Proxy& b);
    void MarkMoved(Proxy& proxy);
    void SortAlongX();
    void Renumber(std::size_t from);
    static void CopyBounds(Entry& entry, const btVector3& aabbMin, const btVector3& aabbMax);
    void FindNewPairs(Proxy& moving);
    void FindFreePartners(Proxy& moving);
    void DropLeftPairs(btDispatcher* dispatcher);

    std::unique_ptr<btHashedOverlappingPairCache> pairCache;
    // Every proxy, by the low x of its bounds, with the bounds kept current by setAabb: the sort reads
    // the flat array, not the proxies.
    std::vector<Entry> sorted;
    std::vector<Proxy*> moving;  // proxies whose bounds were set since the last pair search
    // At least the widest proxy's width along x, for how far left a search must start (a wider guess
    // only starts the search a few entries early; it is made exact again when a proxy goes).
    float widest = 0;
    int nextUniqueId = 1;
    std::vector<btBroadphasePair> leftPairs;  // reused by DropLeftPairs
    std::vector<Proxy*> freeProxies;          // the proxies that are not fixed, in no order
    std::vector<Entry*> partners;             // reused by FindFreePartners
};

}  // namespace eng

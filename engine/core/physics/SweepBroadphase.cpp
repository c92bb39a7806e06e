// Pairs are kept in Bullet's hashed pair cache; this side only decides which ones begin and end.
#include "engine/core/physics/SweepBroadphase.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <LinearMath/btAabbUtil2.h>

#include <algorithm>

namespace eng {

namespace {

// Two bodies that cannot move each other never make a contact worth solving; the world's pair filter
// would refuse them anyway, after a hash lookup.
bool BothFixed(const btBroadphaseProxy& a, const btBroadphaseProxy& b) {
    const auto* objectA = static_cast<const btCollisionObject*>(a.m_clientObject);
    const auto* objectB = static_cast<const btCollisionObject*>(b.m_clientObject);
    return objectA && objectB && objectA->isStaticOrKinematicObject() && objectB->isStaticOrKinematicObject();
}

}  // namespace

SweepBroadphase::SweepBroadphase() : pairCache(std::make_unique<btHashedOverlappingPairCache>()) {}

SweepBroadphase::~SweepBroadphase() {
    for (const Entry& e : sorted) delete e.proxy;
}

bool SweepBroadphase::Overlap(const Proxy& a, const Proxy& b) {
    return TestAabbAgainstAabb2(a.m_aabbMin, a.m_aabbMax, b.m_aabbMin, b.m_aabbMax);
}

bool SweepBroadphase::MetAtLastSearch(const Proxy& a, const Proxy& b) {
    return a.searched && b.searched &&
           TestAabbAgainstAabb2(a.searchedMin, a.searchedMax, b.searchedMin, b.searchedMax);
}

btBroadphaseProxy* SweepBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int,
                                                void* userPtr, int collisionFilterGroup,
                                                int collisionFilterMask, btDispatcher*) {
    auto* proxy = new Proxy();
    proxy->m_clientObject = userPtr;
    proxy->m_collisionFilterGroup = collisionFilterGroup;
    proxy->m_collisionFilterMask = collisionFilterMask;
    proxy->m_aabbMin = aabbMin;
    proxy->m_aabbMax = aabbMax;
    proxy->m_uniqueId = nextUniqueId++;
    const auto* object = static_cast<const btCollisionObject*>(userPtr);
    proxy->fixed = object && object->isStaticOrKinematicObject();
    if (!proxy->fixed) freeProxies.push_back(proxy);
    Entry entry{.proxy = proxy};
    CopyBounds(entry, aabbMin, aabbMax);
    widest = std::max(widest, entry.maxX - entry.minX);
    const auto at = std::upper_bound(sorted.begin(), sorted.end(), entry,
                                     [](const Entry& a, const Entry& b) { return a.minX < b.minX; });
    const auto index = static_cast<std::size_t>(at - sorted.begin());
    sorted.insert(at, entry);
    Renumber(index);
    MarkMoved(*proxy);
    return proxy;
}

void SweepBroadphase::destroyProxy(btBroadphaseProxy* base, btDispatcher* dispatcher) {
    auto* proxy = static_cast<Proxy*>(base);
    pairCache->removeOverlappingPairsContainingProxy(proxy, dispatcher);
    const std::size_t index = proxy->entry;
    sorted.erase(sorted.begin() + static_cast<std::ptrdiff_t>(index));
    Renumber(index);
    widest = 0;
    for (const Entry& e : sorted) widest = std::max(widest, e.maxX - e.minX);
    std::erase(moving, proxy);
    if (!proxy->fixed) std::erase(freeProxies, proxy);
    delete proxy;
}

void SweepBroadphase::Renumber(std::size_t from) {
    for (std::size_t i = from; i < sorted.size(); ++i) sorted[i].proxy->entry = i;
}

void SweepBroadphase::CopyBounds(Entry& e, const btVector3& low, const btVector3& high) {
    e.minX = low.x();
    e.maxX = high.x();
    e.minY = low.y();
    e.maxY = high.y();
    e.minZ = low.z();
    e.maxZ = high.z();
}

void SweepBroadphase::MarkMoved(Proxy& proxy) {
    if (proxy.moved) return;
    proxy.moved = true;
    moving.push_back(&proxy);
}

void SweepBroadphase::setAabb(btBroadphaseProxy* base, const btVector3& aabbMin, const btVector3& aabbMax,
                              btDispatcher*) {
    auto* proxy = static_cast<Proxy*>(base);
    proxy->m_aabbMin = aabbMin;
    proxy->m_aabbMax = aabbMax;
    Entry& entry = sorted[proxy->entry];
    CopyBounds(entry, aabbMin, aabbMax);
    widest = std::max(widest, entry.maxX - entry.minX);
    MarkMoved(*proxy);
}

void SweepBroadphase::getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const {
    aabbMin = proxy->m_aabbMin;
    aabbMax = proxy->m_aabbMax;
}

// Restores the order by swaps: between two steps only a few proxies move, and not far.
void SweepBroadphase::SortAlongX() {
    for (std::size_t i = 1; i < sorted.size(); ++i)
        for (std::size_t j = i; j > 0 && sorted[j].minX < sorted[j - 1].minX; --j) {
            std::swap(sorted[j], sorted[j - 1]);
            sorted[j].proxy->entry = j;
            sorted[j - 1].proxy->entry = j - 1;
        }
}

// Every proxy whose bounds meet this one's starts no further left than the widest proxy's width.
void SweepBroadphase::FindNewPairs(Proxy& proxy) {
    if (proxy.fixed) {
        FindFreePartners(proxy);
        return;
    }
    const float from = proxy.m_aabbMin.x() - widest;
    const float to = proxy.m_aabbMax.x();
    auto it = std::lower_bound(sorted.begin(), sorted.end(), from,
                               [](const Entry& e, float x) { return e.minX < x; });
    const btVector3& low = proxy.m_aabbMin;
    const btVector3& high = proxy.m_aabbMax;
    for (; it != sorted.end() && it->minX <= to; ++it) {
        if (it->maxX < low.x() || it->minY > high.y() || it->maxY < low.y() || it->minZ > high.z() ||
            it->maxZ < low.z())
            continue;
        Proxy& other = *it->proxy;
        if (&other == &proxy) continue;
        // Two moved proxies meet once, from the side of the older.
        if (other.moved && other.m_uniqueId < proxy.m_uniqueId) continue;
        // Pairs that already met (a character on its tiles) are neither filtered nor looked up again.
        if (MetAtLastSearch(proxy, other) || BothFixed(proxy, other)) continue;
        pairCache->addOverlappingPair(&proxy, &other);  // an existing pair stays as it is
    }
}

// A fixed proxy (a sinking tile) pairs only with the few free ones, so it looks at those instead of
// sweeping the tiles around it: the same entries the sweep would accept, taken in the sweep's order.
void SweepBroadphase::FindFreePartners(Proxy& proxy) {
    const float from = proxy.m_aabbMin.x() - widest;
    const btVector3& low = proxy.m_aabbMin;
    const btVector3& high = proxy.m_aabbMax;
    partners.clear();
    for (Proxy* other : freeProxies) {
        Entry& e = sorted[other->entry];
        if (e.minX < from || e.minX > high.x() || e.maxX < low.x() || e.minY > high.y() || e.maxY < low.y() ||
            e.minZ > high.z() || e.maxZ < low.z())
            continue;
        if (other->moved && other->m_uniqueId < proxy.m_uniqueId) continue;
        if (MetAtLastSearch(proxy, *other) || BothFixed(proxy, *other)) continue;
        partners.push_back(&e);
    }
    std::sort(partners.begin(), partners.end());  // entries by their place in the list
    for (Entry* e : partners) pairCache->addOverlappingPair(&proxy, e->proxy);
}

void SweepBroadphase::DropLeftPairs(btDispatcher* dispatcher) {
    leftPairs.clear();
    const btBroadphasePairArray& pairs = pairCache->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
        const auto& a = *static_cast<const Proxy*>(pairs[i].m_pProxy0);
        const auto& b = *static_cast<const Proxy*>(pairs[i].m_pProxy1);
        if ((a.moved || b.moved) && !Overlap(a, b)) leftPairs.push_back(pairs[i]);
    }
    for (const btBroadphasePair& pair : leftPairs)
        pairCache->removeOverlappingPair(pair.m_pProxy0, pair.m_pProxy1, dispatcher);
}

void SweepBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
    if (moving.empty()) return;
    SortAlongX();
    for (Proxy* proxy : moving) FindNewPairs(*proxy);
    DropLeftPairs(dispatcher);
    for (Proxy* proxy : moving) {
        proxy->moved = false;
        proxy->searched = true;
        proxy->searchedMin = proxy->m_aabbMin;
        proxy->searchedMax = proxy->m_aabbMax;
    }
    moving.clear();
}

// Queries are rare here (the world's own casts test colliders directly): every proxy whose bounds meet
// the query's is handed to the callback, which makes the exact test.
void SweepBroadphase::rayTest(const btVector3& rayFrom, const btVector3& rayTo,
                              btBroadphaseRayCallback& callback, const btVector3& aabbMin,
                              const btVector3& aabbMax) {
    btVector3 low = rayFrom, high = rayFrom;
    low.setMin(rayTo);
    high.setMax(rayTo);
    low += aabbMin;
    high += aabbMax;
    for (const Entry& e : sorted)
        if (TestAabbAgainstAabb2(low, high, e.proxy->m_aabbMin, e.proxy->m_aabbMax))
            callback.process(e.proxy);
}

void SweepBroadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                               btBroadphaseAabbCallback& callback) {
    for (const Entry& e : sorted)
        if (TestAabbAgainstAabb2(aabbMin, aabbMax, e.proxy->m_aabbMin, e.proxy->m_aabbMax))
            callback.process(e.proxy);
}

void SweepBroadphase::getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const {
    if (sorted.empty()) {
        aabbMin = aabbMax = btVector3(0, 0, 0);
        return;
    }
    aabbMin = sorted.front().proxy->m_aabbMin;
    aabbMax = sorted.front().proxy->m_aabbMax;
    for (const Entry& e : sorted) {
        aabbMin.setMin(e.proxy->m_aabbMin);
        aabbMax.setMax(e.proxy->m_aabbMax);
    }
}

}  // namespace eng

// Sphere casts: every collider on the asked layers whose bounds meet the cast's sweep is tested on its own.
// Spheres and boxes (every collider the game casts against) have closed forms; other shapes go through
// Bullet's convex cast. A collider the sphere already reaches into at the start is passed through.
#include <LinearMath/btAabbUtil2.h>

#include <algorithm>

#include "engine/core/physics/BulletConvert.h"
#include "engine/core/physics/BulletWorld.h"
#include "engine/core/physics/SweptSphere.h"

namespace eng {

using bullet::ToBt;
using bullet::ToGlm;

struct BulletWorld::CastProbe {
    explicit CastProbe(float r) : radius(r), sphere(r) {}
    glm::vec3 from{0.0f};
    glm::vec3 move{0.0f};  // the whole cast: direction times reach
    float radius = 0.0f;
    btVector3 sweepMin, sweepMax;  // bounds of the swept sphere
    btSphereShape sphere;          // for shapes without a closed form
};

namespace {

// Bullet's convex cast of the probe's sphere against one shape, nearest hit only.
struct NearestCast : btCollisionWorld::ConvexResultCallback {
    bool found = false;
    btVector3 point, normal;
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        if (found && r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        found = true;
        m_closestHitFraction = r.m_hitFraction;
        point = r.m_hitPointLocal;
        normal = normalInWorldSpace
                     ? r.m_hitNormalLocal
                     : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return m_closestHitFraction;
    }
};

}  // namespace

std::optional<BulletWorld::CastHit> BulletWorld::CastAgainst(const CastProbe& probe, const ColliderRec& c) {
    // Most colliders are resting tiles far from the cast, told apart by the bounds they keep.
    if (c.placed && !TestAabbAgainstAabb2(probe.sweepMin, probe.sweepMax, c.boundsMin, c.boundsMax))
        return std::nullopt;
    btTransform pose;
    if (c.placed) {
        pose = c.pose;
    } else {
        btVector3 boundsMin, boundsMax;
        Locate(c, pose, boundsMin, boundsMax);  // the record itself is the trigger pass's to update
        if (!TestAabbAgainstAabb2(probe.sweepMin, probe.sweepMax, boundsMin, boundsMax)) return std::nullopt;
    }

    std::optional<swept::Contact> contact;
    if (c.desc.shape == ShapeType::Sphere) {
        const glm::vec3 centre = ToGlm(pose.getOrigin());
        if (swept::SphereInSphere(probe.from, probe.radius, centre, c.desc.radius)) return std::nullopt;
        contact = swept::SphereAgainstSphere(probe.from, probe.move, probe.radius, centre, c.desc.radius);
    } else if (c.desc.shape == ShapeType::Box) {
        // In the box's own frame, and back.
        const btMatrix3x3& basis = pose.getBasis();
        const glm::vec3 from = ToGlm(pose.invXform(ToBt(probe.from)));
        const glm::vec3 move = ToGlm(ToBt(probe.move) * basis);  // the transpose turns into the frame
        if (swept::SphereInBox(from, probe.radius, c.desc.halfExtents)) return std::nullopt;
        contact = swept::SphereAgainstBox(from, move, probe.radius, c.desc.halfExtents);
        if (contact) {
            contact->point = ToGlm(pose * ToBt(contact->point));
            contact->normal = ToGlm(basis * ToBt(contact->normal));
        }
    } else {
        const btTransform start(btQuaternion::getIdentity(), ToBt(probe.from));
        if (ConvexDistance(probe.sphere, start, *c.shape, pose) < 0) return std::nullopt;
        const btTransform end(btQuaternion::getIdentity(), ToBt(probe.from + probe.move));
        btCollisionObject* object = c.triggerObject ? c.triggerObject.get() : c.body->rigid.get();
        NearestCast nearest;
        btCollisionWorld::objectQuerySingle(&probe.sphere, start, end, object, c.shape.get(), pose, nearest,
                                            0.0f);
        if (!nearest.found) return std::nullopt;
        const float length = nearest.normal.length();
        contact =
            swept::Contact{nearest.m_closestHitFraction, ToGlm(nearest.point),
                           length > 0.0f ? ToGlm(nearest.normal / length) : -glm::normalize(probe.move)};
    }
    if (!contact) return std::nullopt;
    return CastHit{&c, contact->fraction, contact->point, contact->normal};
}

std::optional<SphereCastHit> BulletWorld::SphereCast(glm::vec3 origin, float radius, glm::vec3 direction,
                                                     float maxDistance, std::uint32_t layerMask,
                                                     bool hitTriggers) const {
    const float length = glm::length(direction);
    if (!(radius > 0.0f) || !(maxDistance > 0.0f) || !(length > 1e-6f)) return std::nullopt;
    CastProbe probe(radius);
    probe.from = origin;
    probe.move = direction / length * maxDistance;
    const glm::vec3 to = origin + probe.move;
    probe.sweepMin = ToBt(glm::min(origin, to) - glm::vec3(radius));
    probe.sweepMax = ToBt(glm::max(origin, to) + glm::vec3(radius));

    // The nearest hit; the lower collider id breaks a tie, so the answer never depends on list order.
    std::optional<CastHit> best;
    const auto consider = [&](const ColliderRec* c) {
        if (!(layerMask >> c->desc.layer & 1u)) return;
        std::optional<CastHit> hit = CastAgainst(probe, *c);
        if (hit && (!best || hit->fraction < best->fraction ||
                    (hit->fraction == best->fraction && c->id < best->collider->id)))
            best = hit;
    };
    if (solidListsStale) {
        // A solid joined or left since the last trigger pass: its lists are not to be trusted yet.
        for (const ColliderRec* c : solidsInWorld) consider(c);
    } else {
        // The tiles resting where the last pass found them are looked up in their grid (a ground probe
        // meets the one or two under it); the solids that move, or were posed since, are tested one by one.
        for (const SweepEntry& e : sweepMovingSolids.entries) consider(e.collider);
        const std::vector<SweepEntry>& resting = sweepRestingSolids.entries;
        restingGrid.ForEachNear(
            {probe.sweepMin.x(), probe.sweepMax.x(), probe.sweepMin.z(), probe.sweepMax.z()},
            [&](std::uint32_t index) {
                const ColliderRec* c = resting[index].collider;
                if (c && c->placed) consider(c);
            });
        for (const SweepEntry& e : resting)
            if (e.collider && !e.collider->placed) consider(e.collider);
    }
    if (hitTriggers)
        for (const ColliderRec* c : triggersInWorld) consider(c);
    if (!best) return std::nullopt;

    SphereCastHit hit;
    hit.point = best->point;
    hit.normal = best->normal;
    hit.distance = best->fraction * maxDistance;
    hit.collider = ColliderId{best->collider->id};
    hit.body = BodyId{best->collider->body->id};
    hit.userId = best->collider->desc.userId;
    return hit;
}

}  // namespace eng

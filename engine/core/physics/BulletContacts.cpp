// The arena contact step's contacts: a sphere against a box or a sphere, found as Bullet's sphere-box and
// sphere-sphere tests find them and kept from step to step per pair as its manifolds keep them, and each
// point's rows set up for the solver.
#include <BulletCollision/CollisionShapes/btBoxShape.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "engine/core/physics/BulletWorld.h"

namespace eng {

namespace {

constexpr float ERP = 0.2f;
constexpr float SPLIT_THRESHOLD = -0.04f;
constexpr float WARM_START = 0.85f;
constexpr float CONTACT_THRESHOLD = 0.02f;  // Bullet's default contact breaking factor

}  // namespace

float BulletWorld::ContactReach(Body& body) {
    if (body.contactReach < 0)
        body.contactReach = body.rigid->getCollisionShape()->getContactBreakingThreshold(CONTACT_THRESHOLD);
    return body.contactReach;
}

void BulletWorld::OwnSetup(OwnContact& k, const btVector3& normal, float distance, float seconds) {
    const OwnBody& a = ownBodies[static_cast<std::size_t>(k.a)];
    const btVector3 vb = k.b >= 0 ? ownBodies[static_cast<std::size_t>(k.b)].velocity : k.fixedVelocity;
    const float invB = k.b >= 0 ? ownBodies[static_cast<std::size_t>(k.b)].rigid->getInvMass() : 0.0f;
    k.normal = normal;
    k.jacInv = 1.0f / (a.rigid->getInvMass() + invB);
    const btVector3 vel = a.velocity - vb;
    const float relVel = normal.dot(vel);
    float velocityError = -relVel;
    float positionalError = 0;
    if (distance > 0)
        velocityError -= distance / seconds;
    else
        positionalError = -distance * ERP / seconds;
    if (distance > SPLIT_THRESHOLD) {
        k.rhs = (positionalError + velocityError) * k.jacInv;
        k.rhsPenetration = 0;
    } else {
        k.rhs = velocityError * k.jacInv;
        k.rhsPenetration = positionalError * k.jacInv;
    }
    btVector3 lateral = vel - normal * relVel;
    const float lateral2 = lateral.length2();
    if (lateral2 > FLT_EPSILON) {
        k.frictionDir = lateral / std::sqrt(lateral2);
    } else {
        btVector3 other;
        btPlaneSpace1(normal, k.frictionDir, other);
    }
    k.frictionRhs = -k.frictionDir.dot(vel) * k.jacInv;
    // Warm start from the impulses the point kept from the last step.
    const OwnPoint& point = ownManifolds[static_cast<std::size_t>(k.manifold)].points[k.point];
    k.applied = point.applied * WARM_START;
    k.frictionApplied = point.lateral * WARM_START;
    const btVector3 impulse = normal * k.applied + k.frictionDir * k.frictionApplied;
    ownBodies[static_cast<std::size_t>(k.a)].delta += impulse * a.invMass;
    if (k.b >= 0) {
        OwnBody& b = ownBodies[static_cast<std::size_t>(k.b)];
        b.delta -= impulse * b.invMass;
    }
}

void BulletWorld::OwnAddContact(int a, const ColliderRec& sphere, const btVector3& centre, float threshold,
                                const ColliderRec& other, const btTransform& use, float seconds) {
    Body& owner = *other.body;
    const float radius = sphere.desc.radius;
    const float reach = std::min(threshold, ContactReach(owner));
    btVector3 normal(0, 1, 0), pointOnB(0, 0, 0);
    float distance = 0;
    bool found = false;
    if (other.desc.shape == ShapeType::Box) {
        // Bullet's sphere-box test: the box is its inner box rounded by the collision margin, so an edge
        // pushes a sphere out along the line from the rounded edge.
        const auto& box = static_cast<const btBoxShape&>(*other.shape);
        const btVector3& h = box.getHalfExtentsWithoutMargin();
        const float margin = box.getMargin();
        const btVector3 local = use.invXform(centre);
        btVector3 nearest(std::clamp(local.x(), -h.x(), h.x()), std::clamp(local.y(), -h.y(), h.y()),
                          std::clamp(local.z(), -h.z(), h.z()));
        btVector3 n = local - nearest;
        const float d2 = n.length2();
        const float contactDist = radius + margin + reach;
        if (d2 <= contactDist * contactDist) {
            found = true;
            float centreDistance;
            if (d2 <= FLT_EPSILON) {
                // Centre inside: out through the nearest face.
                const float faces[6] = {h.x() - local.x(), h.x() + local.x(), h.y() - local.y(),
                                        h.y() + local.y(), h.z() - local.z(), h.z() + local.z()};
                int best = 0;
                for (int i = 1; i < 6; ++i)
                    if (faces[i] < faces[best]) best = i;
                n.setZero();
                n[best / 2] = best % 2 == 0 ? 1.0f : -1.0f;
                nearest = local;
                nearest[best / 2] = best % 2 == 0 ? h[best / 2] : -h[best / 2];
                centreDistance = -faces[best];
            } else {
                centreDistance = std::sqrt(d2);
                n /= centreDistance;
            }
            distance = centreDistance - radius - margin;
            normal = use.getBasis() * n;
            pointOnB = use * (nearest + n * margin);
        }
    } else {
        const btVector3& otherCentre = use.getOrigin();
        btVector3 diff = centre - otherCentre;
        const float len = diff.length();
        if (len <= radius + other.desc.radius) {
            found = true;
            normal = len > FLT_EPSILON ? diff / len : btVector3(1, 0, 0);
            distance = len - radius - other.desc.radius;
            pointOnB = otherCentre + normal * other.desc.radius;
        }
    }
    const btVector3 fixedVelocity = owner.desc.type == BodyType::Kinematic && owner.inWorld
                                        ? owner.rigid->getLinearVelocity()
                                        : btVector3(0, 0, 0);
    const float friction = std::min(
        ownBodies[static_cast<std::size_t>(a)].rigid->getFriction() * owner.rigid->getFriction(), 10.0f);
    OwnManifoldContacts(a, -1, std::uint64_t(sphere.id) << 32 | other.id, use, found, pointOnB, normal,
                        distance, reach, friction, fixedVelocity, seconds);
}

void BulletWorld::OwnAddSpherePair(int a, int b, const ColliderRec& ca, const btVector3& pa,
                                   const ColliderRec& cb, const btVector3& pb, float seconds) {
    const btVector3 diff = pa - pb;
    const float len = diff.length();
    const bool found = len <= ca.desc.radius + cb.desc.radius;
    const btVector3 normal = len > FLT_EPSILON ? diff / len : btVector3(1, 0, 0);
    const float reach = std::min(ContactReach(*ca.body), ContactReach(*cb.body));
    const float friction = std::min(ca.body->rigid->getFriction() * cb.body->rigid->getFriction(), 10.0f);
    OwnManifoldContacts(a, b, std::uint64_t(ca.id) << 32 | cb.id, cb.body->rigid->getWorldTransform(), found,
                        pb + normal * cb.desc.radius, normal, len - ca.desc.radius - cb.desc.radius, reach,
                        friction, btVector3(0, 0, 0), seconds);
}

// A pair's contact points, kept from step to step as Bullet's manifolds keep them: the points of the last
// step are moved with both sides and dropped once they part by the breaking distance or slide apart by as
// much; a new point replaces the one it is near on the sphere (keeping its impulses) or joins them, up to
// four. Every point is solved, so a sphere rolling over an edge is pushed by the two or three it leaves
// behind as well.
void BulletWorld::OwnManifoldContacts(int a, int b, std::uint64_t key, const btTransform& poseB, bool found,
                                      const btVector3& pointOnB, const btVector3& normal, float distance,
                                      float reach, float friction, const btVector3& fixedVelocity,
                                      float seconds) {
    const btTransform& poseA = ownBodies[static_cast<std::size_t>(a)].rigid->getWorldTransform();
    OwnManifold& m = ownManifolds.emplace_back();
    m.key = key;
    // The pairs come in much the same order step after step, so the last step's manifold is mostly the one
    // after the last found; the keys differ, so either way finds the same one.
    auto old = ownManifoldsLast.begin() + static_cast<std::ptrdiff_t>(ownLastHint);
    if (!(ownLastHint < ownManifoldsLast.size() && old->key == key))
        old = std::lower_bound(ownManifoldsLast.begin(), ownManifoldsLast.end(), key,
                               [](const OwnManifold& x, std::uint64_t k) { return x.key < k; });
    if (old != ownManifoldsLast.end() && old->key == key)
        ownLastHint = static_cast<std::size_t>(old - ownManifoldsLast.begin()) + 1;
    float distances[4];
    if (old != ownManifoldsLast.end() && old->key == key) {
        for (int i = 0; i < old->count; ++i) {
            const OwnPoint& p = old->points[i];
            const btVector3 worldA = poseA * p.localA;
            const btVector3 worldB = poseB * p.localB;
            const float d = (worldA - worldB).dot(p.normal);
            if (d > reach) continue;
            const btVector3 drift = worldB - (worldA - p.normal * d);
            if (drift.length2() > reach * reach) continue;
            distances[m.count] = d;
            m.points[m.count++] = p;
        }
    }
    if (found) {
        OwnPoint fresh;
        fresh.applied = fresh.lateral = 0;
        fresh.localA = poseA.invXform(pointOnB + normal * distance);
        fresh.localB = poseB.invXform(pointOnB);
        fresh.normal = normal;
        int slot = -1;
        float nearest = reach * reach;
        for (int i = 0; i < m.count; ++i) {
            const float d2 = (m.points[i].localA - fresh.localA).length2();
            if (d2 < nearest) {
                nearest = d2;
                slot = i;
            }
        }
        if (slot >= 0) {
            fresh.applied = m.points[slot].applied;
            fresh.lateral = m.points[slot].lateral;
        } else {
            slot = m.count < 4 ? m.count++ : 0;
        }
        m.points[slot] = fresh;
        distances[slot] = distance;
    }
    if (m.count == 0) {
        ownManifolds.pop_back();  // nothing to keep for the next step
        return;
    }
    const int manifold = static_cast<int>(ownManifolds.size()) - 1;
    for (int i = 0; i < m.count; ++i) {
        OwnContact& k = ownContacts.emplace_back();
        k.a = a;
        k.b = b;
        k.manifold = manifold;
        k.point = i;
        k.fixedVelocity = fixedVelocity;
        k.friction = friction;
        OwnSetup(k, m.points[i].normal, distances[i], seconds);
    }
}

}  // namespace eng

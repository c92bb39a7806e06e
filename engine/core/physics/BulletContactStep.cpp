// The arena's own contact step: dynamic bodies of spheres that only translate, against boxes and spheres,
// solved by sequential impulses with the solver settings Bullet's step uses (10 iterations, warm start,
// split impulse for deep contacts).
#include <BulletCollision/CollisionShapes/btBoxShape.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "engine/core/physics/BulletWorld.h"

namespace eng {

namespace {

constexpr int ITERATIONS = 10;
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

bool BulletWorld::OwnStepFits() const {
    if (solidsOfOtherShapes > 0) return false;
    for (const btRigidBody* rigid : world->DynamicBodies()) {
        const Body& body = *static_cast<const Body*>(rigid->getUserPointer());
        const btVector3 turn = rigid->getAngularFactor();
        if (turn.x() != 0 || turn.y() != 0 || turn.z() != 0) return false;
        for (const ColliderRec* c : body.colliders)
            if (c->inWorld && !c->desc.isTrigger && c->desc.shape != ShapeType::Sphere) return false;
    }
    return true;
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
    const auto old = std::lower_bound(ownManifoldsLast.begin(), ownManifoldsLast.end(), key,
                                      [](const OwnManifold& x, std::uint64_t k) { return x.key < k; });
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

void BulletWorld::OwnContactStep(float seconds) {
    // Kinematic bodies hand what they carry the velocity of their move.
    for (Body* body : movingKinematics) {
        if (!body->inWorld) continue;
        btRigidBody& rigid = *body->rigid;
        if (rigid.getWorldTransform().getBasis() == body->steppedPose.getBasis()) {
            rigid.setLinearVelocity((rigid.getWorldTransform().getOrigin() - body->steppedPose.getOrigin()) /
                                    seconds);
            rigid.setAngularVelocity(btVector3(0, 0, 0));
            rigid.setInterpolationWorldTransform(rigid.getWorldTransform());
        } else {
            rigid.saveKinematicState(seconds);
        }
    }

    ownBodies.clear();
    ownSpheres.clear();
    ownContacts.clear();
    ownManifolds.clear();
    for (btRigidBody* rigidPtr : world->DynamicBodies()) {
        btRigidBody& rigid = *rigidPtr;
        Body* body = static_cast<Body*>(rigid.getUserPointer());
        rigid.setLinearVelocity(rigid.getLinearVelocity() *
                                std::pow(1.0f - rigid.getLinearDamping(), seconds));
        const int index = static_cast<int>(ownBodies.size());
        OwnBody& own = ownBodies.emplace_back();
        own.rigid = &rigid;
        own.body = body;
        const btVector3 factor = rigid.getLinearFactor();
        own.invMass = factor * rigid.getInvMass();
        own.velocity = rigid.getLinearVelocity() + rigid.getGravity() * factor * seconds;
        const btTransform& pose = rigid.getWorldTransform();
        own.lo = own.hi = pose.getOrigin();
        bool anySphere = false;
        for (ColliderRec* c : body->colliders) {
            if (!c->inWorld || c->desc.isTrigger) continue;
            const btVector3 centre = pose * c->local.getOrigin();
            ownSpheres.push_back({index, c, centre});
            const btVector3 r(c->desc.radius, c->desc.radius, c->desc.radius);
            if (!anySphere) {
                own.lo = centre - r;
                own.hi = centre + r;
                anySphere = true;
            } else {
                own.lo.setMin(centre - r);
                own.hi.setMax(centre + r);
            }
        }
    }

    // Fixed solids posed since the last trigger pass (sinking tiles), where the step finds them.
    ownCandidates.clear();
    const auto addCandidate = [&](ColliderRec& c) {
        const Body& owner = *c.body;
        if (owner.desc.type == BodyType::Dynamic) return;
        OwnFixed& f = ownCandidates.emplace_back();
        f.collider = &c;
        if (c.placed) {
            f.pose = c.pose;
            f.boundsMin = c.boundsMin;
            f.boundsMax = c.boundsMax;
            return;
        }
        f.pose =
            (owner.desc.type == BodyType::Kinematic ? owner.steppedPose : owner.rigid->getWorldTransform()) *
            c.local;
        c.shape->getAabb(f.pose, f.boundsMin, f.boundsMax);
    };
    if (solidListsStale) {
        for (ColliderRec* c : solidsInWorld) addCandidate(*c);
    } else {
        for (const SweepEntry& e : sweepRestingSolids.entries)
            if (e.collider && !e.collider->placed) addCandidate(*e.collider);
    }

    // Contacts: each body's spheres against the fixed solids near them (one grid query covers the body), then
    // against the spheres of later bodies.
    const std::vector<SweepEntry>& resting = sweepRestingSolids.entries;
    for (std::size_t first = 0; first < ownSpheres.size();) {
        const int bodyIndex = ownSpheres[first].body;
        std::size_t end = first;
        while (end < ownSpheres.size() && ownSpheres[end].body == bodyIndex) ++end;
        Body* body = ownBodies[static_cast<std::size_t>(bodyIndex)].body;
        const float threshold = ContactReach(*body);
        const OwnBody& own = ownBodies[static_cast<std::size_t>(bodyIndex)];
        const btVector3 lo = own.lo - btVector3(0.1f, 0.1f, 0.1f), hi = own.hi + btVector3(0.1f, 0.1f, 0.1f);
        ownNearFixed.clear();
        for (const OwnFixed& f : ownCandidates)
            if (!(f.boundsMin.x() > hi.x() || f.boundsMax.x() < lo.x() || f.boundsMin.y() > hi.y() ||
                  f.boundsMax.y() < lo.y() || f.boundsMin.z() > hi.z() || f.boundsMax.z() < lo.z()) &&
                LayerSetsMeet(body->solidLayers, f.collider->body->solidLayers))
                ownNearFixed.push_back(&f);
        ownNearBodies.clear();
        for (std::size_t o = static_cast<std::size_t>(bodyIndex) + 1; o < ownBodies.size(); ++o) {
            const OwnBody& other = ownBodies[o];
            if (other.lo.x() > own.hi.x() || other.hi.x() < own.lo.x() || other.lo.y() > own.hi.y() ||
                other.hi.y() < own.lo.y() || other.lo.z() > own.hi.z() || other.hi.z() < own.lo.z())
                continue;
            if (LayerSetsMeet(body->solidLayers, other.body->solidLayers))
                ownNearBodies.push_back(static_cast<int>(o));
        }
        ownNear.clear();
        if (!solidListsStale)
            restingGrid.ForEachNear({lo.x(), hi.x(), lo.z(), hi.z()}, [&](std::uint32_t i) {
                const SweepEntry& e = resting[i];
                if (!e.collider || !e.collider->placed) return;
                if (e.minY > hi.y() || e.maxY < lo.y() || e.minX > hi.x() || e.maxX < lo.x() ||
                    e.minZ > hi.z() || e.maxZ < lo.z())
                    return;
                if (!LayerSetsMeet(body->solidLayers, e.collider->body->solidLayers)) return;
                ownNear.push_back(&e);
            });
        for (std::size_t s = first; s < end; ++s) {
            const OwnSphere& sphere = ownSpheres[s];
            const btVector3& centre = sphere.centre;
            // As in Bullet's pipeline, a sphere meets a solid only while its bounds meet the solid's (a
            // contact within the breaking distance is then kept, from a corner or an edge).
            const float r = sphere.collider->desc.radius;
            for (const SweepEntry* e : ownNear) {
                if (e->minY > centre.y() + r || e->maxY < centre.y() - r || e->minX > centre.x() + r ||
                    e->maxX < centre.x() - r || e->minZ > centre.z() + r || e->maxZ < centre.z() - r)
                    continue;
                OwnAddContact(bodyIndex, *sphere.collider, centre, threshold, *e->collider, e->collider->pose,
                              seconds);
            }
            for (const OwnFixed* f : ownNearFixed) {
                if (f->boundsMin.x() > centre.x() + r || f->boundsMax.x() < centre.x() - r ||
                    f->boundsMin.y() > centre.y() + r || f->boundsMax.y() < centre.y() - r ||
                    f->boundsMin.z() > centre.z() + r || f->boundsMax.z() < centre.z() - r)
                    continue;
                OwnAddContact(bodyIndex, *sphere.collider, centre, threshold, *f->collider, f->pose, seconds);
            }
            if (ownNearBodies.empty()) continue;
            for (std::size_t t = end; t < ownSpheres.size(); ++t) {
                const OwnSphere& other = ownSpheres[t];
                if (std::find(ownNearBodies.begin(), ownNearBodies.end(), other.body) == ownNearBodies.end())
                    continue;
                const float reach = sphere.collider->desc.radius + other.collider->desc.radius;
                const btVector3 apart = other.centre - centre;
                if (std::abs(apart.x()) > reach || std::abs(apart.y()) > reach || std::abs(apart.z()) > reach)
                    continue;
                OwnAddSpherePair(bodyIndex, other.body, *sphere.collider, centre, *other.collider,
                                 other.centre, seconds);
            }
        }
        first = end;
    }

    // Sequential impulses: normals first, then friction bounded by the normal impulse. Each row reads the
    // bodies' velocity changes through pointers and its impulse directions scaled by each side's mass.
    for (OwnContact& k : ownContacts) {
        OwnBody& a = ownBodies[static_cast<std::size_t>(k.a)];
        k.bodyA = &a;
        k.normalA = k.normal * a.invMass;
        k.frictionA = k.frictionDir * a.invMass;
        if (k.b >= 0) {
            OwnBody& b = ownBodies[static_cast<std::size_t>(k.b)];
            k.bodyB = &b;
            k.normalB = k.normal * b.invMass;
            k.frictionB = k.frictionDir * b.invMass;
        }
    }
    for (int iteration = 0; iteration < ITERATIONS; ++iteration) {
        float residual = 0;
        for (OwnContact& k : ownContacts) {
            float dv = k.normal.dot(k.bodyA->delta);
            if (k.bodyB) dv -= k.normal.dot(k.bodyB->delta);
            float delta = k.rhs - dv * k.jacInv;
            const float sum = k.applied + delta;
            if (sum < 0) {
                delta = -k.applied;
                k.applied = 0;
            } else {
                k.applied = sum;
            }
            k.bodyA->delta += k.normalA * delta;
            if (k.bodyB) k.bodyB->delta -= k.normalB * delta;
            residual = std::max(residual, delta * delta);
        }
        for (OwnContact& k : ownContacts) {
            if (!(k.applied > 0)) continue;
            const float limit = k.friction * k.applied;
            float dv = k.frictionDir.dot(k.bodyA->delta);
            if (k.bodyB) dv -= k.frictionDir.dot(k.bodyB->delta);
            float delta = k.frictionRhs - dv * k.jacInv;
            const float sum = std::clamp(k.frictionApplied + delta, -limit, limit);
            delta = sum - k.frictionApplied;
            k.frictionApplied = sum;
            k.bodyA->delta += k.frictionA * delta;
            if (k.bodyB) k.bodyB->delta -= k.frictionB * delta;
            residual = std::max(residual, delta * delta);
        }
        if (residual <= 0) break;
    }
    // Deep contacts are pushed out by a separate velocity that moves the body but is not kept.
    for (int iteration = 0; iteration < ITERATIONS; ++iteration) {
        float residual = 0;
        for (OwnContact& k : ownContacts) {
            if (k.rhsPenetration == 0) continue;
            float dv = k.normal.dot(k.bodyA->push);
            if (k.bodyB) dv -= k.normal.dot(k.bodyB->push);
            float delta = k.rhsPenetration - dv * k.jacInv;
            const float sum = k.pushApplied + delta;
            if (sum < 0) {
                delta = -k.pushApplied;
                k.pushApplied = 0;
            } else {
                k.pushApplied = sum;
            }
            k.bodyA->push += k.normalA * delta;
            if (k.bodyB) k.bodyB->push -= k.normalB * delta;
            residual = std::max(residual, delta * delta);
        }
        if (residual <= 0) break;
    }

    for (const OwnContact& k : ownContacts) {
        OwnPoint& point = ownManifolds[static_cast<std::size_t>(k.manifold)].points[k.point];
        point.applied = k.applied;
        point.lateral = k.frictionApplied;
    }
    std::sort(ownManifolds.begin(), ownManifolds.end(),
              [](const OwnManifold& x, const OwnManifold& y) { return x.key < y.key; });
    ownManifoldsLast.swap(ownManifolds);

    for (OwnBody& own : ownBodies) {
        btRigidBody& rigid = *own.rigid;
        rigid.setLinearVelocity(own.velocity + own.delta);
        btTransform pose = rigid.getWorldTransform();
        pose.setOrigin(pose.getOrigin() + (own.push + rigid.getLinearVelocity()) * seconds);
        rigid.setWorldTransform(pose);
        rigid.setInterpolationWorldTransform(pose);
        rigid.setInterpolationLinearVelocity(rigid.getLinearVelocity());
    }
}

}  // namespace eng

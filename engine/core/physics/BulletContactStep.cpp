// The arena's own contact step: dynamic bodies of spheres that only translate, against boxes and spheres,
// solved by sequential impulses with the solver settings Bullet's step uses (10 iterations, warm start,
// split impulse for deep contacts).
#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>

#include "engine/core/base/SameBits.h"
#include "engine/core/physics/BulletWorld.h"

namespace eng {

namespace {

constexpr int ITERATIONS = 10;  // Bullet's solver's

// One pass of a contact's normal row over the motion `motion` (the kept velocity change or the split
// push), with its accumulated impulse `applied` kept from going negative; returns the squared change.
template <class Contact, class Body>
float SolveNormalRow(Contact& k, btVector3 Body::*motion, float rhs, float& applied) {
    float dv = k.normal.dot(k.bodyA->*motion);
    if (k.bodyB) dv -= k.normal.dot(k.bodyB->*motion);
    float delta = rhs - dv * k.jacInv;
    const float sum = applied + delta;
    if (sum < 0) {
        delta = -applied;
        applied = 0;
    } else {
        applied = sum;
    }
    k.bodyA->*motion += k.normalA * delta;
    if (k.bodyB) k.bodyB->*motion -= k.normalB * delta;
    return delta * delta;
}

}  // namespace

// Bullet's damping over one step, std::pow(1 - damping, seconds), kept per body for the damping and step
// length it was worked out for (the same arguments give the same bits).
float BulletWorld::DampingFactor(Body& body, float damping, float seconds) {
    if (!SameBits(damping, body.dampedBy) || !SameBits(seconds, body.dampedOver)) {
        body.dampedBy = damping;
        body.dampedOver = seconds;
        body.dampingFactor = std::pow(1.0f - damping, seconds);
    }
    return body.dampingFactor;
}

bool BulletWorld::OwnStepFits() const {
    if (!ownFitKnown) {
        ownFits = OwnStepFitsNow();
        ownFitKnown = true;
    }
    return ownFits;
}

bool BulletWorld::OwnStepFitsNow() const {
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
    ownLastHint = 0;
    for (btRigidBody* rigidPtr : world->DynamicBodies()) {
        btRigidBody& rigid = *rigidPtr;
        Body* body = static_cast<Body*>(rigid.getUserPointer());
        rigid.setLinearVelocity(rigid.getLinearVelocity() *
                                DampingFactor(*body, rigid.getLinearDamping(), seconds));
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
        const btTransform& bodyPose =
            owner.desc.type == BodyType::Kinematic ? owner.steppedPose : owner.rigid->getWorldTransform();
        if (c.shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
            LocateBox(c, bodyPose, f.pose, f.boundsMin, f.boundsMax);
        } else {
            f.pose = bodyPose * c.local;
            c.shape->getAabb(f.pose, f.boundsMin, f.boundsMax);
        }
    };
    if (solidListsStale) {
        for (ColliderRec* c : solidsInWorld) addCandidate(*c);
    } else {
        // The resting solids posed since the last pass, in their list's order.
        ownUnplaced.clear();
        for (const ColliderRec* c : unplacedSolids)
            if (IsUnplacedResting(*c)) ownUnplaced.push_back(c->restingIndex);
        std::sort(ownUnplaced.begin(), ownUnplaced.end());
        ownUnplaced.erase(std::unique(ownUnplaced.begin(), ownUnplaced.end()), ownUnplaced.end());
        for (const std::uint32_t i : ownUnplaced) addCandidate(*sweepRestingSolids.entries[i].collider);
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
        // The layers any of its solids meet, once for the body (as LayerSetsMeet finds them pair by pair).
        std::uint32_t meets = 0;
        for (std::uint32_t rest = body->solidLayers; rest != 0; rest &= rest - 1)
            meets |= layerMasks[std::countr_zero(rest)];
        ownNearFixed.clear();
        for (const OwnFixed& f : ownCandidates)
            if (!(f.boundsMin.x() > hi.x() || f.boundsMax.x() < lo.x() || f.boundsMin.y() > hi.y() ||
                  f.boundsMax.y() < lo.y() || f.boundsMin.z() > hi.z() || f.boundsMax.z() < lo.z()) &&
                (meets & f.collider->body->solidLayers))
                ownNearFixed.push_back(&f);
        ownNearBodies.clear();
        for (std::size_t o = static_cast<std::size_t>(bodyIndex) + 1; o < ownBodies.size(); ++o) {
            const OwnBody& other = ownBodies[o];
            if (other.lo.x() > own.hi.x() || other.hi.x() < own.lo.x() || other.lo.y() > own.hi.y() ||
                other.hi.y() < own.lo.y() || other.lo.z() > own.hi.z() || other.hi.z() < own.lo.z())
                continue;
            if (meets & other.body->solidLayers) ownNearBodies.push_back(static_cast<int>(o));
        }
        ownNear.clear();
        if (!solidListsStale)
            restingGrid.ForEachNear({lo.x(), hi.x(), lo.z(), hi.z()}, [&](std::uint32_t i) {
                const SweepEntry& e = resting[i];
                if (!e.collider || !e.collider->placed) return;
                if (e.minY > hi.y() || e.maxY < lo.y() || e.minX > hi.x() || e.maxX < lo.x() ||
                    e.minZ > hi.z() || e.maxZ < lo.z())
                    return;
                if (!(meets & e.collider->body->solidLayers)) return;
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
        for (OwnContact& k : ownContacts)
            residual = std::max(residual, SolveNormalRow(k, &OwnBody::delta, k.rhs, k.applied));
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
            residual = std::max(residual, SolveNormalRow(k, &OwnBody::push, k.rhsPenetration, k.pushApplied));
        }
        if (residual <= 0) break;
    }

    for (const OwnContact& k : ownContacts) {
        OwnPoint& point = ownManifolds[static_cast<std::size_t>(k.manifold)].points[k.point];
        point.applied = k.applied;
        point.lateral = k.frictionApplied;
    }
    // By key for the next step's look-ups. Each pair has one manifold, so the keys differ and any sort gives
    // this order; the bodies come in the same order step after step, so the list is mostly in order already.
    for (std::size_t i = 1; i < ownManifolds.size(); ++i) {
        if (!(ownManifolds[i].key < ownManifolds[i - 1].key)) continue;
        OwnManifold moved = ownManifolds[i];
        std::size_t j = i;
        for (; j > 0 && moved.key < ownManifolds[j - 1].key; --j) ownManifolds[j] = ownManifolds[j - 1];
        ownManifolds[j] = moved;
    }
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

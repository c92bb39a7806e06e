// The trigger pass: after each step every trigger meets the solids and triggers around it, found by a
// sweep along x over their bounds and settled by an exact test; the tracker turns overlaps into enter
// and exit events. Sphere casts that ask for triggers test them here too.
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>
#include <LinearMath/btAabbUtil2.h>

#include <algorithm>
#include <bit>
#include <cstring>

#include "engine/core/physics/BulletConvert.h"
#include "engine/core/physics/BulletWorld.h"

namespace eng {

using bullet::ToBt;

namespace {

bool SphereMeetsBox(const btVector3& centre, float radius, const btTransform& boxPose,
                    glm::vec3 halfExtents) {
    const btVector3 local = boxPose.invXform(centre);
    const btVector3 nearest(std::clamp(local.x(), -halfExtents.x, halfExtents.x),
                            std::clamp(local.y(), -halfExtents.y, halfExtents.y),
                            std::clamp(local.z(), -halfExtents.z, halfExtents.z));
    return (local - nearest).length2() <= radius * radius;
}

}  // namespace

// Bullet's distance query between two convex shapes: negative when they overlap.
btScalar BulletWorld::ConvexDistance(const btCollisionShape& a, const btTransform& poseA,
                                     const btCollisionShape& b, const btTransform& poseB) {
    struct Nearest : btDiscreteCollisionDetectorInterface::Result {
        bool found = false;
        btScalar distance = BT_LARGE_FLOAT;
        void setShapeIdentifiersA(int, int) override {}
        void setShapeIdentifiersB(int, int) override {}
        void addContactPoint(const btVector3&, const btVector3&, btScalar depth) override {
            found = true;
            distance = std::min(distance, depth);
        }
    } nearest;
    btVoronoiSimplexSolver simplex;
    btGjkEpaPenetrationDepthSolver penetration;
    btGjkPairDetector detector(static_cast<const btConvexShape*>(&a), static_cast<const btConvexShape*>(&b),
                               &simplex, &penetration);
    btDiscreteCollisionDetectorInterface::ClosestPointInput input;
    input.m_transformA = poseA;
    input.m_transformB = poseB;
    detector.getClosestPoints(input, nearest, nullptr);
    return nearest.found ? nearest.distance : BT_LARGE_FLOAT;
}

void BulletWorld::Locate(const ColliderRec& c, btTransform& pose, btVector3& boundsMin,
                         btVector3& boundsMax) {
    if (c.desc.shape == ShapeType::Sphere) {
        // A sphere looks the same turned: only its centre is needed, and its bounds are the radius round it.
        const btVector3 centre = c.body->rigid->getWorldTransform() * c.local.getOrigin();
        pose.setIdentity();
        pose.setOrigin(centre);
        const btVector3 reach(c.desc.radius, c.desc.radius, c.desc.radius);
        boundsMin = centre - reach;
        boundsMax = centre + reach;
    } else if (c.shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
        LocateBox(c, c.body->rigid->getWorldTransform(), pose, boundsMin, boundsMax);
    } else {
        pose = c.body->rigid->getWorldTransform() * c.local;
        c.shape->getAabb(pose, boundsMin, boundsMax);
    }
}

// Bullet's own pose product and box bounds (btTransformAabb), split where they depend on the turn alone:
// that part is worked out again only when the body's turn changed, so a sinking tile's placement is an
// addition and two subtractions per axis. The same operations in the same order give the same bits.
void BulletWorld::LocateBox(const ColliderRec& c, const btTransform& bodyPose, btTransform& pose,
                            btVector3& boundsMin, btVector3& boundsMax) {
    const btMatrix3x3& bodyBasis = bodyPose.getBasis();
    BoxTurn& turn = c.boxTurn;
    // Bit for bit (a zero's sign too), row by row: the fourth lane of a row is padding.
    const auto sameRow = [&](int row) { return std::memcmp(&turn.bodyBasis[row], &bodyBasis[row], 12) == 0; };
    if (!turn.valid || !sameRow(0) || !sameRow(1) || !sameRow(2)) {
        const auto& box = static_cast<const btBoxShape&>(*c.shape);
        const btVector3& half = box.getHalfExtentsWithoutMargin();
        const float margin = box.btConvexInternalShape::getMargin();
        turn.bodyBasis = bodyBasis;
        turn.basis = bodyBasis * c.local.getBasis();
        turn.offset = c.local.getOrigin().dot3(bodyBasis[0], bodyBasis[1], bodyBasis[2]);
        const btVector3 withMargin = half + btVector3(margin, margin, margin);
        const btMatrix3x3 reach = turn.basis.absolute();
        turn.extent = withMargin.dot3(reach[0], reach[1], reach[2]);
        turn.valid = true;
    }
    pose.setBasis(turn.basis);
    pose.setOrigin(turn.offset + bodyPose.getOrigin());
    boundsMin = pose.getOrigin() - turn.extent;
    boundsMax = pose.getOrigin() + turn.extent;
}

void BulletWorld::Place(ColliderRec& c) {
    if (c.desc.shape == ShapeType::Sphere) {
        // Most placements are bullets and feet: a sphere's pose keeps the identity turn it joined with.
        const btVector3 centre = c.body->rigid->getWorldTransform() * c.local.getOrigin();
        c.pose.setOrigin(centre);
        const btVector3 reach(c.desc.radius, c.desc.radius, c.desc.radius);
        c.boundsMin = centre - reach;
        c.boundsMax = centre + reach;
    } else {
        Locate(c, c.pose, c.boundsMin, c.boundsMax);
    }
    // Static and kinematic bodies keep it: only SetPose, Teleport, a new description or a new body type
    // moves them, and each clears the mark. So a bullet moved once a frame, or a tile sinking, is placed
    // in the step after its move and not again in the frame's other steps. Dynamic bodies move every step.
    c.placed = c.body->desc.type != BodyType::Dynamic;
}

// Whether the collider is a resting solid still waiting to be placed (its list entry points back to it).
bool BulletWorld::IsUnplacedResting(const ColliderRec& c) const {
    const std::vector<SweepEntry>& resting = sweepRestingSolids.entries;
    return !c.placed && c.restingIndex < resting.size() && resting[c.restingIndex].collider == &c;
}

bool BulletWorld::Touching(const ColliderRec& a, const ColliderRec& b) {
    const ShapeType sa = a.desc.shape, sb = b.desc.shape;
    if (sa == ShapeType::Sphere && sb == ShapeType::Sphere) {
        const float reach = a.desc.radius + b.desc.radius;
        return (a.pose.getOrigin() - b.pose.getOrigin()).length2() <= reach * reach;
    }
    if (sa == ShapeType::Sphere && sb == ShapeType::Box)
        return SphereMeetsBox(a.pose.getOrigin(), a.desc.radius, b.pose, b.desc.halfExtents);
    if (sa == ShapeType::Box && sb == ShapeType::Sphere)
        return SphereMeetsBox(b.pose.getOrigin(), b.desc.radius, a.pose, a.desc.halfExtents);
    return ConvexDistance(*a.shape, a.pose, *b.shape, b.pose) <= 0;  // touching counts
}

bool BulletWorld::Touching(const SweepEntry& a, const SweepEntry& b) {
    if (a.radius >= 0 && b.radius >= 0) {
        const float reach = a.radius + b.radius;
        return (a.centre - b.centre).length2() <= reach * reach;
    }
    if (a.radius >= 0 && b.collider->desc.shape == ShapeType::Box)  // feet on a tile
        return SphereMeetsBox(a.centre, a.radius, b.collider->pose, b.collider->desc.halfExtents);
    return Touching(*a.collider, *b.collider);
}

void BulletWorld::SweepList::ReadBounds() {
    widest = 0;
    layers = 0;
    for (SweepEntry& e : entries) {
        e.Read();
        widest = std::max(widest, e.maxX - e.minX);
        layers |= e.layerBit;
    }
}

bool BulletWorld::SweepList::Before(const SweepEntry& a, const SweepEntry& b) {
    return a.minX < b.minX || (a.minX == b.minX && a.collider->id < b.collider->id);
}

void BulletWorld::SweepList::ReadAndSort() {
    ReadBounds();
    std::sort(entries.begin(), entries.end(), Before);
}

// Only what moved is placed and read again; the widest width and the layers only grow until the list is
// read whole, which leaves a sweep looking a little further, never missing anything.
void BulletWorld::SweepList::PlaceMoved() {
    bool moved = false;
    for (SweepEntry& e : entries) {
        ColliderRec& c = *e.collider;
        if (c.placed) continue;
        if (c.desc.shape == ShapeType::Sphere) {
            // Place and Read in one: most of what moves are feet, detection areas, bullets and bodies.
            const btVector3 centre = c.body->rigid->getWorldTransform() * c.local.getOrigin();
            const float radius = c.desc.radius;
            const btVector3 reach(radius, radius, radius);
            c.pose.setOrigin(centre);
            c.boundsMin = centre - reach;
            c.boundsMax = centre + reach;
            c.placed = c.body->desc.type != BodyType::Dynamic;
            e.minX = c.boundsMin.x();
            e.maxX = c.boundsMax.x();
            e.minY = c.boundsMin.y();
            e.maxY = c.boundsMax.y();
            e.minZ = c.boundsMin.z();
            e.maxZ = c.boundsMax.z();
            e.layerBit = 1u << c.desc.layer;
            e.body = c.body;
            e.radius = radius;
            e.centre = centre;
        } else {
            Place(c);
            e.Read();
        }
        widest = std::max(widest, e.maxX - e.minX);
        layers |= e.layerBit;
        moved = true;
    }
    if (!moved) return;
    // Insertion sort: last step's order is nearly right, and a trigger that just joined sits at the end.
    for (std::size_t i = 1; i < entries.size(); ++i)
        for (std::size_t j = i; j > 0 && Before(entries[j], entries[j - 1]); --j)
            std::swap(entries[j], entries[j - 1]);
}

void BulletWorld::SweepEntry::Read() {
    const ColliderRec& c = *collider;
    minX = c.boundsMin.x();
    maxX = c.boundsMax.x();
    minY = c.boundsMin.y();
    maxY = c.boundsMax.y();
    minZ = c.boundsMin.z();
    maxZ = c.boundsMax.z();
    layerBit = 1u << c.desc.layer;
    body = c.body;
    const bool sphere = c.desc.shape == ShapeType::Sphere;
    radius = sphere ? c.desc.radius : -1.0f;
    centre = sphere ? c.pose.getOrigin() : btVector3(0, 0, 0);
}

// Sorts the solids into the two lists: those of dynamic bodies, which move every step, and the rest (the
// tiles), which mostly rest and are searched through their grid.
// Returns whether the tiles' grid must be built anew: the resting ones changed, or one moved out of its
// cells (a character coming or going leaves the grid as it is).
bool BulletWorld::SortSolids() {
    sweepMovingSolids.entries.clear();
    std::vector<SweepEntry>& resting = sortedRestingSolids;
    resting.clear();
    for (ColliderRec* s : solidsInWorld) {
        if (!s->placed) Place(*s);
        if (s->body->desc.type == BodyType::Dynamic)
            sweepMovingSolids.entries.push_back({.collider = s});
        else
            resting.push_back({.collider = s});
    }
    solidListsStale = false;
    // Resting solids only taken away (a tile sunk out of reach) leave a gap in their place, so the grid
    // still fits the list; anything else sorts the list anew.
    std::vector<SweepEntry>& kept = sweepRestingSolids.entries;
    std::size_t next = 0;
    for (const SweepEntry& e : kept)
        if (next < resting.size() && e.collider == resting[next].collider) ++next;
    if (next == resting.size()) {
        next = 0;
        for (SweepEntry& e : kept) {
            if (next < resting.size() && e.collider == resting[next].collider)
                ++next;
            else
                e = SweepEntry{};  // no collider and no layer: every search passes over it
        }
        // Those posed since the last pass were placed above: their entries are read again, and the grid is
        // built anew if one has left its cells.
        bool regrid = false;
        for (const ColliderRec* c : unplacedSolids) {
            const std::uint32_t i = c->restingIndex;
            if (i >= kept.size() || kept[i].collider != c) continue;
            SweepEntry& e = kept[i];
            e.Read();
            sweepRestingSolids.layers |= e.layerBit;
            if (!regrid && !restingGrid.Keeps(i, {e.minX, e.maxX, e.minZ, e.maxZ})) regrid = true;
        }
        return regrid;
    }
    kept.swap(resting);
    sweepRestingSolids.ReadBounds();
    return true;
}

void BulletWorld::BuildRestingGrid() {
    std::erase_if(sweepRestingSolids.entries, [](const SweepEntry& e) { return !e.collider; });
    restingBoxes.clear();
    for (const SweepEntry& e : sweepRestingSolids.entries) {
        e.collider->restingIndex = static_cast<std::uint32_t>(restingBoxes.size());
        restingBoxes.push_back({e.minX, e.maxX, e.minZ, e.maxZ});
    }
    restingGrid.Build(restingBoxes);
}

// Places every collider that moved and brings the three lists up to date. A resting solid moved by its
// body (a tile sinking) only has its entry read again; the grid is built anew when one leaves its cells.
void BulletWorld::PrepareSweepLists() {
    const bool solidsSorted = solidListsStale;
    bool regrid = solidsSorted && SortSolids();
    // Sorting places every solid; otherwise the resting ones posed since the last pass are on their list.
    if (!solidsSorted) {
        std::vector<SweepEntry>& resting = sweepRestingSolids.entries;
        for (ColliderRec* c : unplacedSolids) {
            if (!IsUnplacedResting(*c)) continue;  // placed already, or gone from the list
            const std::uint32_t i = c->restingIndex;
            SweepEntry& e = resting[i];
            Place(*c);
            e.Read();
            sweepRestingSolids.layers |= e.layerBit;
            if (!regrid && !restingGrid.Keeps(i, {e.minX, e.maxX, e.minZ, e.maxZ})) regrid = true;
        }
    }
    unplacedSolids.clear();
    if (regrid) BuildRestingGrid();
    if (solidsSorted) {
        // Made anew by SortSolids, with every solid placed: read whole.
        sweepMovingSolids.ReadAndSort();
    } else {
        sweepMovingSolids.PlaceMoved();
    }
    sweepTriggers.PlaceMoved();
}

// Each trigger against the triggers after it along x and against the solids that reach its bounds.
void BulletWorld::CollectOverlaps() {
    std::vector<TriggerTracker::Pair>& overlaps = overlapBuffer;
    // For entries already known to meet along x: the other two axes, read from the entries themselves.
    const auto meetAcross = [](const SweepEntry& a, const SweepEntry& b) {
        return a.minY <= b.maxY && b.minY <= a.maxY && a.minZ <= b.maxZ && b.minZ <= a.maxZ;
    };
    // Two spheres (most pairs: bullets and detection areas on the characters) are settled here.
    const auto touching = [](const SweepEntry& a, const SweepEntry& b) {
        if (a.radius >= 0 && b.radius >= 0) {
            const float reach = a.radius + b.radius;
            return (a.centre - b.centre).length2() <= reach * reach;
        }
        return Touching(a, b);
    };
    const auto considerTrigger = [&](const SweepEntry& trigger, const SweepEntry& other) {
        if (trigger.body == other.body || !touching(trigger, other)) return;
        const std::uint32_t a = trigger.collider->id, b = other.collider->id;
        overlaps.push_back({std::min(a, b), std::max(a, b)});
    };
    const auto considerSolid = [&](const SweepEntry& trigger, const SweepEntry& solid) {
        if (trigger.body == solid.body) return;  // a character's feet never sense its own body
        if (touching(trigger, solid)) overlaps.push_back({trigger.collider->id, solid.collider->id});
    };
    const std::vector<SweepEntry>& triggers = sweepTriggers.entries;
    const std::vector<SweepEntry>& moving = sweepMovingSolids.entries;
    auto firstMoving = moving.begin();
    for (std::size_t i = 0; i < triggers.size(); ++i) {
        const SweepEntry& t = triggers[i];
        // From the entry's own layer bit (every trigger's is read by now): the record stays unread unless
        // a pair needs it.
        if (t.layerBit == 0) continue;
        const std::uint32_t meets = layerMasks[std::countr_zero(t.layerBit)];
        // Layers meet both ways, so a pair skipped from this side is skipped from the other too.
        if (meets & sweepTriggers.layers)
            for (std::size_t j = i + 1; j < triggers.size() && triggers[j].minX <= t.maxX; ++j)
                if ((meets & triggers[j].layerBit) && meetAcross(t, triggers[j]))
                    considerTrigger(t, triggers[j]);
        if (meets & sweepMovingSolids.layers) {
            // Solids starting left of this trigger can still reach into it by at most the widest one's width.
            // The triggers come along x too, so the first solid that can reach one only moves forward.
            const float from = t.minX - sweepMovingSolids.widest;
            while (firstMoving != moving.end() && firstMoving->minX < from) ++firstMoving;
            for (auto s = firstMoving; s != moving.end() && s->minX <= t.maxX; ++s)
                if ((meets & s->layerBit) && s->maxX >= t.minX && meetAcross(t, *s)) considerSolid(t, *s);
        }
        if (meets & sweepRestingSolids.layers) {
            const std::vector<SweepEntry>& resting = sweepRestingSolids.entries;
            restingGrid.ForEachNear({t.minX, t.maxX, t.minZ, t.maxZ}, [&](std::uint32_t index) {
                const SweepEntry& s = resting[index];
                if ((meets & s.layerBit) && s.minX <= t.maxX && s.maxX >= t.minX && meetAcross(t, s))
                    considerSolid(t, s);
            });
        }
    }
}

void BulletWorld::GatherTriggerEvents() {
    overlapBuffer.clear();
    PrepareSweepLists();
    if (!sweepTriggers.entries.empty()) CollectOverlaps();
    events.clear();
    for (const TriggerTracker::Change& change : tracker.Update(overlapBuffer)) {
        const ColliderRec& trigger = *colliders.at(change.pair.trigger);
        const ColliderRec& other = *colliders.at(change.pair.other);
        events.push_back({change.entered ? TriggerEvent::Kind::Enter : TriggerEvent::Kind::Exit,
                          ColliderId{trigger.id}, ColliderId{other.id}, trigger.desc.userId,
                          other.desc.userId, other.desc.isTrigger});
    }
}

}  // namespace eng

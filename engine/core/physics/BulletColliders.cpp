// Colliders of the Bullet world: solids as children of their body's compound; triggers are kept apart
// for the trigger pass.
#include <algorithm>

#include "engine/core/physics/BulletConvert.h"
#include "engine/core/physics/BulletWorld.h"

namespace eng {

using bullet::ToBt;
using bullet::Unit;

namespace {

// Bullet keeps a collision margin inside boxes; on thin boxes it must shrink or the corners vanish.
constexpr float BOX_MARGIN = 0.04f;

// A collider of no size touches nothing (an uncharged bullet), so it stays out of the world.
bool HasVolume(const ColliderDesc& d) {
    switch (d.shape) {
        case ShapeType::Box:
            return d.halfExtents.x > 0.0f && d.halfExtents.y > 0.0f && d.halfExtents.z > 0.0f;
        case ShapeType::Sphere:
            return d.radius > 0.0f;
        case ShapeType::Capsule:
            return d.radius > 0.0f && d.height > 0.0f;
    }
    return false;
}

std::unique_ptr<btCollisionShape> MakeShape(const ColliderDesc& d) {
    switch (d.shape) {
        case ShapeType::Box: {
            auto box = std::make_unique<btBoxShape>(ToBt(d.halfExtents));
            const float smallest = std::min({d.halfExtents.x, d.halfExtents.y, d.halfExtents.z});
            box->setMargin(std::min(BOX_MARGIN, smallest * 0.25f));
            return box;
        }
        case ShapeType::Sphere:
            return std::make_unique<btSphereShape>(d.radius);
        case ShapeType::Capsule:
            // Bullet measures a capsule by the straight part between its caps.
            return std::make_unique<btCapsuleShape>(d.radius, std::max(0.0f, d.height - 2.0f * d.radius));
    }
    return nullptr;
}

btTransform LocalTransform(const ColliderDesc& d) { return bullet::LocalTransform(d.rotation, d.center); }

bool SameGeometry(const ColliderDesc& a, const ColliderDesc& b) {
    return a.halfExtents == b.halfExtents && a.radius == b.radius && a.height == b.height;
}

bool SamePlacement(const ColliderDesc& a, const ColliderDesc& b) {
    return a.center == b.center && a.rotation == b.rotation;
}

}  // namespace

ColliderId BulletWorld::AddCollider(BodyId bodyId, const ColliderDesc& desc) {
    Body* body = FindBody(bodyId, "AddCollider");
    if (!body) return {};
    decltype(colliders)::node_type node;
    if (!spareColliders.empty()) {
        node = std::move(spareColliders.back());  // a trigger's spare keeps its shape and query object
        spareColliders.pop_back();
    } else {
        node = bullet::NewRecordNode<decltype(colliders)>();
    }
    ColliderRec& rec = *node.mapped();
    rec.id = nextColliderId++;
    node.key() = rec.id;
    rec.body = body;
    rec.desc = desc;
    rec.desc.layer = CheckedLayer(desc.layer);
    rec.enabled = true;
    rec.inWorld = false;
    rec.placed = false;
    colliders.insert(std::move(node));
    body->colliders.push_back(&rec);
    UpdatePresence(rec);
    return ColliderId{rec.id};
}

void BulletWorld::RemoveCollider(ColliderId id) {
    ColliderRec* c = FindCollider(id, "RemoveCollider");
    if (!c) return;
    if (c->inWorld) Detach(*c);
    std::erase(c->body->colliders, c);
    Retire(*c);
}

void BulletWorld::Retire(ColliderRec& c) {
    std::erase(unplacedSolids, &c);  // the record may be freed below
    auto node = colliders.extract(c.id);
    if (node.empty() || spareColliders.size() >= MAX_SPARES) return;
    if (!c.desc.isTrigger) c.shape.reset();  // only a trigger's shape is kept for reuse
    spareColliders.push_back(std::move(node));
}

void BulletWorld::SetColliderEnabled(ColliderId id, bool enabled) {
    if (ColliderRec* c = FindCollider(id, "SetColliderEnabled")) {
        c->enabled = enabled;
        UpdatePresence(*c);
    }
}

bool BulletWorld::IsColliderEnabled(ColliderId id) const {
    const ColliderRec* c = FindCollider(id, "IsColliderEnabled");
    return c && c->enabled;
}

ColliderDesc BulletWorld::Collider(ColliderId id) const {
    const ColliderRec* c = FindCollider(id, "Collider");
    return c ? c->desc : ColliderDesc{};
}

BodyId BulletWorld::BodyOf(ColliderId id) const {
    const ColliderRec* c = FindCollider(id, "BodyOf");
    return c ? BodyId{c->body->id} : BodyId{};
}

void BulletWorld::UpdateCollider(ColliderId id, const ColliderDesc& input) {
    ColliderRec* c = FindCollider(id, "UpdateCollider");
    if (!c) return;
    ColliderDesc desc = input;
    desc.layer = CheckedLayer(input.layer);
    const ColliderDesc old = c->desc;
    const bool sameKind = old.shape == desc.shape && old.isTrigger == desc.isTrigger;
    if (c->inWorld && (!sameKind || !HasVolume(desc))) Detach(*c);  // still as it was
    c->desc = desc;
    c->local = LocalTransform(desc);
    c->boxTurn.valid = false;
    Unplace(*c);
    if (!c->inWorld) {
        UpdatePresence(*c);
        return;
    }
    const bool sameShape = SameGeometry(old, desc), samePlace = SamePlacement(old, desc);
    const bool sameLayer = old.layer == desc.layer;
    if (sameShape && samePlace && sameLayer) return;  // only the user id changed
    if (!desc.isTrigger) {
        // A solid's shape lives in its body's compound; swapping the child is Bullet's way to change it.
        btCompoundShape& compound = *c->body->compound;
        std::unique_ptr<btCollisionShape> oldShape = std::move(c->shape);
        c->shape = MakeShape(desc);
        c->shape->setUserPointer(c);
        compound.removeChildShape(oldShape.get());
        compound.addChildShape(LocalTransform(desc), c->shape.get());
        OnSolidsChanged(*c->body);
        return;
    }
    if (!sameShape) ReshapeTrigger(*c);  // placement and layer are read by the next trigger pass
}

void BulletWorld::UpdatePresence(ColliderRec& c) {
    const bool wanted = c.enabled && HasVolume(c.desc);
    if (wanted && !c.inWorld) Attach(c);
    if (!wanted && c.inWorld) Detach(c);
}

void BulletWorld::Attach(ColliderRec& c) {
    c.inWorld = true;
    ownFitKnown = false;
    c.local = LocalTransform(c.desc);
    c.placed = false;
    c.boxTurn.valid = false;
    c.pose.setIdentity();  // a sphere's stays turned so; Place only moves it
    if (c.desc.isTrigger) {
        sweepTriggers.entries.push_back({.collider = &c});  // sorted in by the next trigger pass
        // A trigger switched off and on again (a pooled bullet) keeps its shape and query object.
        if (c.shape && c.triggerObject) {
            ReshapeTrigger(c);
        } else {
            c.shape = MakeShape(c.desc);
            c.shape->setUserPointer(&c);
            c.triggerObject = std::make_unique<btCollisionObject>();
            btCollisionObject& object = *c.triggerObject;
            object.setCollisionShape(c.shape.get());
            object.setCollisionFlags(object.getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
            object.setUserPointer(&c);
            object.setUserIndex(TRIGGER_TAG);
        }
        triggersInWorld.push_back(&c);
    } else {
        solidListsStale = true;
        if (c.desc.shape != ShapeType::Sphere && c.desc.shape != ShapeType::Box) ++solidsOfOtherShapes;
        c.shape = MakeShape(c.desc);
        c.shape->setUserPointer(&c);
        c.body->compound->addChildShape(LocalTransform(c.desc), c.shape.get());
        solidsInWorld.push_back(&c);
        OnSolidsChanged(*c.body);
    }
}

void BulletWorld::Detach(ColliderRec& c) {
    c.inWorld = false;
    ownFitKnown = false;
    if (c.desc.isTrigger) {
        std::erase(triggersInWorld, &c);
        std::erase_if(sweepTriggers.entries, [&c](const SweepEntry& e) { return e.collider == &c; });
    } else {
        solidListsStale = true;
        if (c.desc.shape != ShapeType::Sphere && c.desc.shape != ShapeType::Box) --solidsOfOtherShapes;
        c.body->compound->removeChildShape(c.shape.get());
        std::erase(solidsInWorld, &c);
        OnSolidsChanged(*c.body);
        c.shape.reset();
    }
    tracker.Forget(c.id);
}

// A trigger's shape is only read by the trigger pass and sphere casts, so it can change between them.
void BulletWorld::ReshapeTrigger(ColliderRec& c) {
    if (c.desc.shape == ShapeType::Sphere && c.shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
        // Growing bullets resize every frame; a sphere can do that in place.
        static_cast<btSphereShape*>(c.shape.get())->setUnscaledRadius(c.desc.radius);
        return;
    }
    auto shape = MakeShape(c.desc);
    shape->setUserPointer(&c);
    c.triggerObject->setCollisionShape(shape.get());
    c.shape = std::move(shape);
}

void BulletWorld::OnSolidsChanged(Body& body) {
    body.contactReach = -1;
    std::uint32_t layers = 0;
    for (const ColliderRec* c : body.colliders)
        if (c->inWorld && !c->desc.isTrigger) layers |= 1u << c->desc.layer;
    // A lone collider sitting at the body's origin is handed to Bullet bare: pairs against a compound
    // cost several times more, and a field is a hundred such tiles.
    btCompoundShape& compound = *body.compound;
    btCollisionShape* shape = &compound;
    if (compound.getNumChildShapes() == 1) {
        const auto& lone = *static_cast<const ColliderRec*>(compound.getChildShape(0)->getUserPointer());
        if (lone.desc.center == glm::vec3(0.0f) &&
            Unit(lone.desc.rotation) == glm::quat(1.0f, 0.0f, 0.0f, 0.0f))
            shape = compound.getChildShape(0);
    }
    const bool shapeChanged = shape != body.rigid->getCollisionShape();
    if (shapeChanged) body.rigid->setCollisionShape(shape);
    if (body.desc.type == BodyType::Dynamic) ApplyMass(body);
    UpdateRigidPresence(body);
    if (!body.inWorld) {
        body.solidLayers = layers;
        return;
    }
    world->updateSingleAabb(body.rigid.get());
    if (shapeChanged || layers != body.solidLayers) {
        body.solidLayers = layers;
        // Existing pairs were made for the old shape and layers.
        world->refreshBroadphaseProxy(body.rigid.get());
    }
}

}  // namespace eng

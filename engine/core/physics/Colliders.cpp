// The collider and rigidbody components. Bodies are made when a component is enabled and removed (without
// exit events) when it is disabled or destroyed; the step learns of changes through the sync lists.
#include "engine/core/physics/Colliders.h"

#include <algorithm>
#include <vector>

#include "engine/core/physics/Physics.h"
#include "engine/core/physics/SyncLists.h"
#include "engine/core/scene/GameObject.h"

namespace eng {
namespace {
Rigidbody* FindRigidbody(GameObject& go) {
    for (Transform* t = &go.transform(); t; t = t->parent())
        if (auto* rb = t->gameObject().GetComponent<Rigidbody>();
            rb && rb->isActiveAndEnabled() && rb->body())
            return rb;
    return nullptr;
}

bool BeingDestroyed(const GameObject& go) {
    for (const Transform* t = &go.transform(); t; t = t->parent())
        if (t->gameObject().IsDestroying()) return true;
    return false;
}

// A collider list borrowed from a spare and handed back, so switching bodies on and off allocates nothing
// once warm; a nested use finds the spare taken and makes its own.
struct ReusedColliderList {
    // Room for a character's colliders from the start, so the first one to leave mid-match allocates nothing.
    static inline std::vector<Collider*> spare = [] {
        std::vector<Collider*> v;
        v.reserve(32);
        return v;
    }();
    std::vector<Collider*> list;
    ReusedColliderList() {
        list.swap(spare);
        list.clear();
    }
    ~ReusedColliderList() {
        list.clear();
        if (spare.capacity() < list.capacity()) spare.swap(list);
    }
};
}  // namespace

void Collider::Changed() { SyncLists::Mark(*this); }

void Collider::OnWorldStale() {
    if (ownBody_) SyncLists::Mark(*this);
}

// A collider on its body's own node is placed by the body: only a node between the two places it anew.
void Collider::OnLocalChanged() {
    if (bodyNode_ && node_ != bodyNode_) SyncLists::Mark(*this);
}

void Rigidbody::OnWorldStale() {
    if (!posing_) SyncLists::Mark(*this);
}

// ---- Collider ----

// What the collider's description in its body depends on besides its own fields: the scale it is seen
// at and, on a rigidbody, the placements of the nodes between it and the body. The stamps only rise, so
// their sum changes whenever one of them does; the whole body moving leaves it as it is.
unsigned Collider::PlacementKey() const {
    const Transform& node = *node_;
    if (!bodyNode_) return node.scaleStamp();
    // The body node is kept from registration: while the collider has its entry the body carrying it is
    // alive (switching the body off takes the entry away first). Its scale stamp covers the body and
    // everything above it; a node between the body and the collider that is scaled or moved to another
    // parent raises its own local stamp too. So the collider's own node (a character's feet, moved
    // with the body every step) is never brought up to date just to be checked.
    unsigned key = bodyNode_->scaleStamp();
    for (const Transform* t = &node; t && t != bodyNode_; t = t->parent()) key += t->localStamp();
    return key;
}

ColliderDesc Collider::Describe() const {
    ColliderDesc desc = Shape(transform().lossyScale());
    desc.isTrigger = isTrigger_;
    desc.layer = gameObject().layer();
    desc.userId = Physics::UserIdOf(*this);
    if (Rigidbody* rb = attached_.get()) {
        const Transform& bodyT = rb->transform();
        const Quat inv = glm::inverse(bodyT.rotation());
        desc.center = inv * (transform().TransformPoint(center_) - bodyT.position());
        desc.rotation = inv * transform().rotation();
    } else {
        desc.center = center_ * transform().lossyScale();
    }
    return desc;
}

bool Collider::SameDesc(const ColliderDesc& a, const ColliderDesc& b) {
    return a.shape == b.shape && a.halfExtents == b.halfExtents && a.radius == b.radius &&
           a.height == b.height && a.center == b.center && a.rotation == b.rotation &&
           a.isTrigger == b.isTrigger && a.layer == b.layer;
}

// The collider's one entry in the world: in the body that carries it, or a static body of its own. Called
// again it moves that entry (a body switched on above it), never adds a second one.
void Collider::Register() {
    if (id_ || ownBody_) Unregister();
    PhysicsWorld& w = Physics::World();
    node_ = &transform();
    attached_ = FindRigidbody(gameObject());
    bodyNode_ = attached_ ? &attached_->transform() : nullptr;
    const ColliderDesc desc = Describe();
    if (Rigidbody* rb = attached_.get()) {
        id_ = w.AddCollider(rb->body(), desc);
    } else {
        BodyDesc body;
        body.type = BodyType::Kinematic;
        body.position = transform().position();
        body.rotation = transform().rotation();
        body.useGravity = false;
        ownBody_ = w.CreateBody(body);
        id_ = w.AddCollider(ownBody_, desc);
        syncedStamp_ = transform().worldStamp();
    }
    applied_ = desc;
    // A static body follows its node; a collider in a body only moves within it when a node between the
    // two is placed anew (one on the body's own node never does: the body's scale is the body's to tell).
    WatchFor(ownBody_             ? TransformWatcher::WORLD_STALE
             : node_ != bodyNode_ ? TransformWatcher::LOCAL_CHANGED
                                  : TransformWatcher::NONE);
    SyncLists::List(*this);
    SyncLists::Mark(*this);  // its description's inputs are compared at the next step
}

void Collider::Unregister() {
    SyncLists::Unlist(*this);
    if (PhysicsWorld* w = Physics::ExistingWorld()) {
        if (ownBody_)
            w->DestroyBody(ownBody_);
        else if (id_ && w->Exists(id_))
            w->RemoveCollider(id_);
    }
    ownBody_ = {};
    id_ = {};
    attached_ = nullptr;
    bodyNode_ = nullptr;
}

void Collider::OnEnable() { Register(); }

Collider::~Collider() { SyncLists::Unlist(*this); }

void Collider::OnDisable() { Unregister(); }

// Only a collider whose own OnEnable has run is in the world: one switched on in the same activation as a
// body above it, but not reached yet, registers itself when its turn comes.
void Collider::Refresh() {
    if (!isRunning() || !isActiveAndEnabled()) return;
    Register();
}

ColliderDesc BoxCollider::Shape(const Vec3& scale) const {
    return ColliderDesc::Box(glm::abs(size_ * scale) * 0.5f);
}

ColliderDesc SphereCollider::Shape(const Vec3& scale) const {
    const Vec3 s = glm::abs(scale);
    return ColliderDesc::Sphere(radius_ * std::max({s.x, s.y, s.z}));
}

ColliderDesc CapsuleCollider::Shape(const Vec3& scale) const {
    const Vec3 s = glm::abs(scale);
    return ColliderDesc::Capsule(radius_ * std::max(s.x, s.z), height_ * s.y);
}

// ---- Rigidbody ----

void Rigidbody::OnEnable() {
    BodyDesc d;
    d.type = isKinematic ? BodyType::Kinematic : BodyType::Dynamic;
    d.position = transform().position();
    d.rotation = transform().rotation();
    d.mass = mass;
    d.useGravity = useGravity;
    d.lockRotation = freezeRotation;
    d.linearDamping = drag;
    body_ = Physics::World().CreateBody(d);
    node_ = &transform();
    syncedStamp_ = node_->worldStamp();
    seenScaleStamp_ = node_->scaleStamp();
    WatchFor(TransformWatcher::WORLD_STALE);
    SyncLists::List(*this);
    // Colliders already enabled below us were static bodies until now: carry them in the body.
    ReusedColliderList colliders;
    gameObject().GetComponentsInChildren<Collider>(colliders.list);
    for (Collider* c : colliders.list)
        if (FindRigidbody(c->gameObject()) == this) c->Refresh();
}

Rigidbody::~Rigidbody() { SyncLists::Unlist(*this); }

void Rigidbody::OnDisable() {
    SyncLists::Unlist(*this);
    PhysicsWorld* world = Physics::ExistingWorld();
    if (!world || !body_) {
        body_ = {};
        return;
    }
    ReusedColliderList colliders;
    gameObject().GetComponentsInChildren<Collider>(colliders.list, true);
    std::erase_if(colliders.list, [this](Collider* c) { return c->attached_.get() != this; });
    for (Collider* c : colliders.list) {  // they go with the body
        c->id_ = {};
        c->attached_ = nullptr;
        c->bodyNode_ = nullptr;
    }
    world->DestroyBody(body_);
    body_ = {};
    // Colliders that stay switched on while only the body goes carry on without it (in a body further up,
    // or as static bodies); ones switched off or destroyed with it are gone.
    for (Collider* c : colliders.list)
        if (!BeingDestroyed(c->gameObject())) c->Refresh();
}

void Rigidbody::Refresh() {
    if (!body_) return;
    PhysicsWorld& w = Physics::World();
    w.SetType(body_, isKinematic ? BodyType::Kinematic : BodyType::Dynamic);
    w.SetUseGravity(body_, useGravity);
    w.SetRotationLocks(body_, freezeRotation);
    w.SetMass(body_, mass);
    w.SetLinearDamping(body_, drag);
}

Vec3 Rigidbody::velocity() const { return body_ ? Physics::World().LinearVelocity(body_) : Vec3(0); }
void Rigidbody::SetVelocity(const Vec3& v) {
    if (body_) Physics::World().SetLinearVelocity(body_, v);
}

void Rigidbody::MovePosition(const Vec3& p) {
    if (!body_) {
        transform().SetPosition(p);
        return;
    }
    // The world is given the pose here, and the node is read up to date below: no need to tell the step.
    posing_ = true;
    transform().SetPosition(p);
    posing_ = false;
    Physics::World().SetPose(body_, p, transform().rotation());
    syncedStamp_ = transform().worldStamp();
}

}  // namespace eng

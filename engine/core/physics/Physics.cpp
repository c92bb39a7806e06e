// Physics system and the collider/rigidbody components. Bodies are made when a component is enabled and
// removed (without exit events) when it is disabled or destroyed.
#include "engine/core/physics/Physics.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/loop/Loop.h"
#include "engine/core/physics/Colliders.h"
#include "engine/core/physics/StepList.h"
#include "engine/core/scene/GameObject.h"
#include "engine/core/scene/RefSnapshot.h"

namespace eng {
namespace {
std::unique_ptr<PhysicsWorld> gWorld;
std::map<std::string, int> gLayers{{"Default", 0}};
// The enabled components. A component takes itself off when it is switched off or destroyed, so the walks
// need no handles; the step looks only at the ones marked since the last step.
StepList<Rigidbody> gBodies;
StepList<Collider> gColliders;
unsigned gSeenLayerChanges = 0;

// Room for every body and collider of the busiest field from the start: joining the lists mid-match
// allocates nothing.
[[maybe_unused]] const bool gListsReserved = [] {
    gBodies.items.reserve(256);
    gBodies.changed.reserve(4);
    gColliders.items.reserve(512);
    gColliders.changed.reserve(8);
    return true;
}();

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

void Deliver(GameObject& to, Collider& other, bool enter) {
    // Handles, not pointers: a handler may destroy a component of the same object.
    RefSnapshot<Component> targets;
    for (auto& c : to.components()) targets.Add(c.get());
    for (std::size_t i = 0; i < targets.size(); ++i) {
        Component* c = targets.Get(i);
        if (!c || !c->isActiveAndEnabled()) continue;
        if (enter)
            c->OnTriggerEnter(other);
        else
            c->OnTriggerExit(other);
    }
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

// A field holding NaN reads as unchanged; -0 against 0 costs one Describe, which finds the same shape.
template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

void DeliverToSide(Collider& self, Collider& other, bool enter) {
    Ref<Collider> selfRef(&self), otherRef(&other);
    Deliver(self.gameObject(), other, enter);
    Rigidbody* rb = self.attachedRigidbody();
    if (rb && selfRef && otherRef && &rb->gameObject() != &self.gameObject())
        Deliver(rb->gameObject(), other, enter);
}
}  // namespace

// Joining and leaving the step's lists; a listed component watches its node.
struct SyncLists {
    static StepList<Rigidbody>& ListOf(const Rigidbody&) { return gBodies; }
    static StepList<Collider>& ListOf(const Collider&) { return gColliders; }

    template <class T>
    static void List(T& item) {
        if (item.listed_) return;
        item.listed_ = true;
        ListOf(item).Add(item);
        item.node_->AddWatcher(item);
    }
    template <class T>
    static void Unlist(T& item) {
        if (!item.listed_) return;
        item.listed_ = false;
        ListOf(item).Remove(item);
        item.node_->RemoveWatcher(item);
    }
    template <class T>
    static void Mark(T& item) {
        if (item.listed_) ListOf(item).Mark(item);
    }
};

PhysicsWorld& Physics::World() {
    if (!gWorld) gWorld = std::make_unique<PhysicsWorld>();
    return *gWorld;
}

int Physics::NameToLayer(const std::string& name) {
    auto it = gLayers.find(name);
    if (it != gLayers.end()) return it->second;
    const int next = 8 + static_cast<int>(gLayers.size()) - 1;
    gLayers[name] = next;
    return next;
}

std::uint64_t Physics::UserIdOf(const Collider& c) {
    const ObjectId id = static_cast<const Object&>(c).id();
    return (static_cast<std::uint64_t>(id.index) << 32) | id.generation;
}

Collider* Physics::ColliderOf(std::uint64_t userId) {
    ObjectId id{static_cast<std::uint32_t>(userId >> 32), static_cast<std::uint32_t>(userId & 0xFFFFFFFFu)};
    Object* object = Object::Resolve(id);
    if (!object) return nullptr;
    // The few colliders in the step's events (an enter and later its exit) are cast once: an id names one
    // object for its life, so the same id resolving to the same object is the same collider.
    struct Cast {
        std::uint64_t userId = 0;
        Object* object = nullptr;
        Collider* collider = nullptr;
    };
    static std::array<Cast, 64> recent{};
    Cast& slot = recent[(id.index ^ id.generation) % recent.size()];
    if (slot.object != object || slot.userId != userId)
        slot = {userId, object, dynamic_cast<Collider*>(object)};
    return slot.collider;
}

bool Physics::SphereCast(const Vec3& origin, float radius, const Vec3& direction, float maxDistance,
                         std::uint32_t layerMask, RaycastHit& hit) {
    auto result = World().SphereCast(origin, radius, direction, maxDistance, layerMask, false);
    if (!result) return false;
    hit.point = result->point;
    hit.normal = result->normal;
    hit.distance = result->distance;
    hit.collider = ColliderOf(result->userId);
    return hit.collider != nullptr;
}

void Physics::Install() {
    Loop::SetPhysicsStepHook([] { Step(); });
}

void Physics::Step() {
    if (!gWorld) return;
    PhysicsWorld& w = *gWorld;
    gBodies.Compact();
    gColliders.Compact();
    // A layer changed somewhere: rare enough (objects are given theirs when made) to look at every collider.
    if (GameObject::layerChanges() != gSeenLayerChanges) {
        gSeenLayerChanges = GameObject::layerChanges();
        gColliders.MarkAll();
    }
    // Code-moved transforms go in: kinematic bodies sweep there, others are placed. Only bodies whose
    // node went stale since can have moved (a node is read up to date whenever the step looks at it).
    gBodies.ForEachChanged([&](Rigidbody& rb) {
        if (!rb.body_) return;
        const Transform& node = *rb.node_;
        if (node.worldStamp() != rb.syncedStamp_) {  // moved by code
            w.SetPoseForStep(rb.body_, node.position(), node.rotation());
            rb.syncedStamp_ = node.worldStamp();
        }
        // Its colliders' descriptions depend on its scale (a bullet let go of by the hand that held it).
        if (node.scaleStamp() != rb.seenScaleStamp_) {
            rb.seenScaleStamp_ = node.scaleStamp();
            for (Collider* c : gColliders.items)
                if (c && c->bodyNode_ == rb.node_) gColliders.Mark(*c);
        }
    });
    // Size, trigger flag, layer or placement in the body changed by code since the last step, and the
    // static bodies of colliders without a rigidbody (the tiles) moved by code. Every input is read and
    // compared bit for bit (no float compares), as a collider told of a change may well be unchanged. The
    // static bodies are posed in the order they joined, and a collider's new description reaches the
    // world before its body is posed.
    gColliders.ForEachChanged([&](Collider& collider) {
        Collider* c = &collider;
        // A collider more than one node below its body is not told when a node between is placed anew:
        // looked at every step (none of the game's is).
        if (c->bodyNode_ && c->node_ != c->bodyNode_ && c->node_->parent() != c->bodyNode_)
            gColliders.Mark(*c);
        if (!c->id_) return;
        const unsigned key = c->PlacementKey();
        const int layer = c->gameObject().layer();
        const Vec4 params = c->ShapeParams();
        if (key != c->describedKey_ || layer != c->describedLayer_ || c->isTrigger_ != c->describedTrigger_ ||
            !SameBits(c->center_, c->describedCenter_) || !SameBits(params, c->describedParams_)) {
            c->describedKey_ = key;
            c->describedParams_ = params;
            c->describedCenter_ = c->center_;
            c->describedTrigger_ = c->isTrigger_;
            c->describedLayer_ = layer;
            const ColliderDesc desc = c->Describe();
            if (!Collider::SameDesc(desc, c->applied_)) {
                w.UpdateCollider(c->id_, desc);
                c->applied_ = desc;
            }
        }
        if (!c->ownBody_) return;
        const Transform& node = *c->node_;
        if (node.worldStamp() == c->syncedStamp_) return;
        w.SetPoseForStep(c->ownBody_, node.position(), node.rotation());
        c->syncedStamp_ = node.worldStamp();
    });

    w.Step(0.02f);

    // Simulated poses come out. The node is read up to date right away, so it need not tell its body.
    for (Rigidbody* rb : gBodies.items) {
        if (!rb || !rb->body_ || rb->isKinematic) continue;
        Vec3 p(0);
        Quat q(1, 0, 0, 0);
        w.Pose(rb->body_, p, q);
        rb->posing_ = true;
        rb->node_->SetPositionAndRotation(p, q);
        rb->posing_ = false;
        rb->syncedStamp_ = rb->node_->worldStamp();
    }

    // Copy the events: a handler may destroy colliders, which changes the world.
    static std::vector<TriggerEvent> events;  // reused: a warm step copies without allocating
    events.assign(w.TriggerEvents().begin(), w.TriggerEvents().end());
    for (const TriggerEvent& e : events) {
        Collider* a = ColliderOf(e.triggerUserId);
        Collider* b = ColliderOf(e.otherUserId);
        if (!a || !b) continue;
        // A collider switched off since the step (by a handler of an earlier contact) reports nothing more,
        // nor does one registered anew since: the contact was of its old entry. Both sides of one contact
        // still hear of it, also when the first side's handler switches its collider off.
        if (a->id_ != e.trigger || b->id_ != e.other) continue;
        Ref<Collider> ra(a), rb(b);
        const bool enter = e.kind == TriggerEvent::Kind::Enter;
        DeliverToSide(*a, *b, enter);
        if (ra && rb) DeliverToSide(*b, *a, enter);
    }
}

void Physics::ResetForTests() {
    for (Rigidbody* rb : gBodies.items)
        if (rb) SyncLists::Unlist(*rb);
    for (Collider* c : gColliders.items)
        if (c) SyncLists::Unlist(*c);
    gBodies.Clear();
    gColliders.Clear();
    gWorld.reset();
}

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
    if (gWorld) {
        if (ownBody_)
            gWorld->DestroyBody(ownBody_);
        else if (id_ && gWorld->Exists(id_))
            gWorld->RemoveCollider(id_);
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
    if (!gWorld || !body_) {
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
    gWorld->DestroyBody(body_);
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

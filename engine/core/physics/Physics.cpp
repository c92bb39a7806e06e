// The physics system: the world, named layers, and the step that syncs transforms around it and delivers
// trigger events to both sides.
#include "engine/core/physics/Physics.h"

#include <algorithm>
#include <array>
#include <bit>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/base/SameBits.h"
#include "engine/core/loop/Loop.h"
#include "engine/core/physics/Colliders.h"
#include "engine/core/physics/SyncLists.h"
#include "engine/core/scene/GameObject.h"
#include "engine/core/scene/RefSnapshot.h"

namespace eng {

StepList<Rigidbody> SyncLists::bodies;
StepList<Collider> SyncLists::colliders;

namespace {
std::unique_ptr<PhysicsWorld> gWorld;
std::map<std::string, int> gLayers{{"Default", 0}};
unsigned gSeenLayerChanges = 0;

// Room for every body and collider of the busiest field from the start: joining the lists mid-match
// allocates nothing.
[[maybe_unused]] const bool gListsReserved = [] {
    SyncLists::bodies.items.reserve(256);
    SyncLists::bodies.changed.reserve(4);
    SyncLists::colliders.items.reserve(512);
    SyncLists::colliders.changed.reserve(8);
    return true;
}();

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

void DeliverToSide(Collider& self, Collider& other, bool enter) {
    Ref<Collider> selfRef(&self), otherRef(&other);
    Deliver(self.gameObject(), other, enter);
    Rigidbody* rb = self.attachedRigidbody();
    if (rb && selfRef && otherRef && &rb->gameObject() != &self.gameObject())
        Deliver(rb->gameObject(), other, enter);
}
}  // namespace

PhysicsWorld* Physics::ExistingWorld() { return gWorld.get(); }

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
    SyncLists::bodies.Compact();
    SyncLists::colliders.Compact();
    // A layer changed somewhere: rare enough (objects are given theirs when made) to look at every collider.
    if (GameObject::layerChanges() != gSeenLayerChanges) {
        gSeenLayerChanges = GameObject::layerChanges();
        SyncLists::colliders.MarkAll();
    }
    // Code-moved transforms go in: kinematic bodies sweep there, others are placed. Only bodies whose
    // node went stale since can have moved (a node is read up to date whenever the step looks at it).
    SyncLists::bodies.ForEachChanged([&](Rigidbody& rb) {
        if (!rb.body_) return;
        const Transform& node = *rb.node_;
        if (node.worldStamp() != rb.syncedStamp_) {  // moved by code
            w.SetPoseForStep(rb.body_, node.position(), node.rotation());
            rb.syncedStamp_ = node.worldStamp();
        }
        // Its colliders' descriptions depend on its scale (a bullet let go of by the hand that held it).
        if (node.scaleStamp() != rb.seenScaleStamp_) {
            rb.seenScaleStamp_ = node.scaleStamp();
            for (Collider* c : SyncLists::colliders.items)
                if (c && c->bodyNode_ == rb.node_) SyncLists::colliders.Mark(*c);
        }
    });
    // Size, trigger flag, layer or placement in the body changed by code since the last step, and the
    // static bodies of colliders without a rigidbody (the tiles) moved by code. Every input is read and
    // compared bit for bit (no float compares), as a collider told of a change may well be unchanged (a
    // field holding NaN reads as unchanged; -0 against 0 costs one Describe, which finds the same shape). The
    // static bodies are posed in the order they joined, and a collider's new description reaches the
    // world before its body is posed.
    SyncLists::colliders.ForEachChanged([&](Collider& collider) {
        Collider* c = &collider;
        // A collider more than one node below its body is not told when a node between is placed anew:
        // looked at every step (none of the game's is).
        if (c->bodyNode_ && c->node_ != c->bodyNode_ && c->node_->parent() != c->bodyNode_)
            SyncLists::colliders.Mark(*c);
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
    for (Rigidbody* rb : SyncLists::bodies.items) {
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
    for (Rigidbody* rb : SyncLists::bodies.items)
        if (rb) SyncLists::Unlist(*rb);
    for (Collider* c : SyncLists::colliders.items)
        if (c) SyncLists::Unlist(*c);
    SyncLists::bodies.Clear();
    SyncLists::colliders.Clear();
    gWorld.reset();
}

}  // namespace eng

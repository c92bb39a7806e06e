// Placement of a game object: local position, rotation and scale under a parent, and the world pose.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/scene/Math.h"

namespace eng {

class GameObject;
class Transform;

// Hears of changes to the node it watches, so a reader can keep in step with the few nodes that changed
// instead of asking every node it follows (the physics keeps its bodies and colliders posed this way).
// A watcher takes itself off before its node goes.
class TransformWatcher {
public:
    // The node went from up to date to stale: its world pose or scale may have changed (its own move or
    // an ancestor's). It is not told again until somebody reads the node.
    virtual void OnWorldStale() = 0;
    // The node's own placement under its parent changed (its localStamp rose), stale or not.
    virtual void OnLocalChanged() = 0;

    // What it is told of (both to begin with): a watcher that needs only one kind is not called for the
    // other.
    enum Kinds : std::uint8_t { NONE = 0, WORLD_STALE = 1, LOCAL_CHANGED = 2, BOTH = 3 };
    void WatchFor(Kinds kinds) { kinds_ = kinds; }

protected:
    ~TransformWatcher() = default;

private:
    friend class Transform;
    TransformWatcher* nextWatcher_ = nullptr;
    Kinds kinds_ = BOTH;
};

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    GameObject& gameObject() const { return owner_; }
    Transform* parent() const { return parent_; }
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int i) const { return children_.at(static_cast<size_t>(i)); }

    // Reparents; with worldPositionStays the world pose is kept, otherwise the local placement.
    void SetParent(Transform* parent, bool worldPositionStays = true);

    const Vec3& localPosition() const { return localPosition_; }
    const Quat& localRotation() const { return localRotation_; }
    const Vec3& localScale() const { return localScale_; }
    void SetLocalPosition(const Vec3& p) {
        localPosition_ = p;
        LocalChanged();
        MarkDirty();
    }
    void SetLocalRotation(const Quat& q) {
        localRotation_ = glm::normalize(q);
        basisStale_ = true;
        LocalChanged();
        MarkRotated();
        MarkDirty();
    }
    void SetLocalScale(const Vec3& s) {
        localScale_ = s;
        basisStale_ = true;
        LocalChanged();
        MarkScaleChanged();
        MarkDirty();
    }

    // Inline too: asked for by nearly everything every frame.
    Vec3 position() const {
        if (!parent_) return localPosition_;
        if (dirty_) Refresh();
        return Vec3(world_[3]);
    }
    // Inline while nothing along the chain of parents turned since the last read.
    Quat rotation() const {
        if (!dirty_ && rotationAt_ == worldRotatedAt_) return worldRotation_;
        return FreshRotation();
    }
    Vec3 lossyScale() const;
    void SetPosition(const Vec3& world);
    void SetRotation(const Quat& world);
    // Both at once, marking the subtree moved once; values that come out unchanged mark nothing.
    void SetPositionAndRotation(const Vec3& world, const Quat& worldRotation);

    Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
    Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
    Vec3 up() const { return rotation() * Vec3(0, 1, 0); }
    // Turns so that forward points at target (up stays world up where possible).
    void LookAt(const Vec3& target, const Vec3& worldUp = Vec3(0, 1, 0));
    // Moves by a world offset without reading the world pose (a sinking tile moves every frame).
    void Translate(const Vec3& worldDelta);

    Mat4 localToWorldMatrix() const;
    // Kept with the world pose: children placed in world terms (every moving tile and character) read it.
    const Mat4& worldToLocalMatrix() const {
        if (!dirty_ && !inverseStale_) return worldInverse_;
        return FreshInverse();
    }
    Vec3 TransformPoint(const Vec3& local) const;
    Vec3 InverseTransformPoint(const Vec3& world) const;

    // Depth-first search of the descendants (not this node) for a name.
    Transform* Find(const std::string& name) const;
    // Follows a '/'-separated path of child names.
    Transform* FindPath(const std::string& path) const;
    bool IsChildOf(const Transform* ancestor) const;

    // Rises whenever this node's world placement may have changed (its own or an ancestor's move), so
    // a reader can tell "unchanged" without recomputing the pose. Only equality means anything.
    // Inline: the physics asks every collider's stamps every step, and nearly all are up to date.
    unsigned worldStamp() const {
        if (dirty_) Refresh();
        return static_cast<unsigned>(worldMovedAt_);
    }
    // Rise when this node's own placement under its parent changes (localStamp), and when its world
    // scale may have changed: its own or an ancestor's scale, or a new parent (scaleStamp). A collider
    // reads them to tell its whole body moving, which leaves it as it was within the body, from a change
    // within the body.
    unsigned localStamp() const { return localStamp_; }
    unsigned scaleStamp() const {
        if (dirty_) Refresh();
        return static_cast<unsigned>(worldScaledAt_);
    }

    // A watcher is told of this node's changes until it is taken off; each one is on one node at most.
    void AddWatcher(TransformWatcher& watcher) const;
    void RemoveWatcher(TransformWatcher& watcher) const;

private:
    void LocalChanged() {
        ++localStamp_;
        if (watchers_) TellLocalChanged();
    }
    void TellLocalChanged() const;
    // World values are cached; a change marks this node and every descendant stale.
    void MarkDirty();
    void MarkScaleChanged();
    void MarkRotated();
    void MarkStale();
    void Refresh() const;
    const Mat4& localToWorldRef() const {
        if (dirty_) Refresh();
        return world_;
    }
    Quat FreshRotation() const;
    const Mat4& FreshInverse() const;
    friend class GameObject;
    GameObject& owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1, 1, 1};
    // Ticks of one clock shared by every node at this node's own last move and scale change: the
    // stamps are the latest tick along the chain of parents (kept with the world pose), so a move need
    // not walk a subtree nobody has read since its last move.
    std::uint64_t movedAt_ = 0;
    std::uint64_t scaledAt_ = 0;
    std::uint64_t rotatedAt_ = 0;  // also a new parent
    mutable std::uint64_t worldMovedAt_ = 0;
    mutable std::uint64_t worldScaledAt_ = 0;
    mutable std::uint64_t worldRotatedAt_ = 0;
    unsigned localStamp_ = 0;
    mutable bool dirty_ = true;
    mutable Mat4 world_{1};
    // The local rotation's columns times the local scale, kept until either changes: a node carried by a
    // moving parent (every part of a running character) refreshes without converting its rotation again.
    mutable bool basisStale_ = true;
    mutable Vec4 basis_[3]{};
    // Worked out on the first read after the rotation along the chain of parents changed: most refreshed
    // nodes are only asked where they are, and most moves (a bullet's flight, a sinking tile) turn nothing.
    // Holds the worldRotatedAt_ it was worked out at; none matches the initial value.
    mutable std::uint64_t rotationAt_ = UINT64_MAX;
    mutable Quat worldRotation_{1, 0, 0, 0};
    mutable Vec3 worldScale_{1, 1, 1};
    mutable bool inverseStale_ = true;
    mutable Mat4 worldInverse_{1};
    mutable TransformWatcher* watchers_ = nullptr;  // watching reads the node, it does not change it
};

// Rotation whose forward (+Z) is `forward` with `up` kept as close to up as possible.
Quat LookRotation(const Vec3& forward, const Vec3& up = Vec3(0, 1, 0));

}  // namespace eng

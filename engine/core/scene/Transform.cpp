// Transform hierarchy maths; world values are computed on demand from the chain of parents.
#include "engine/core/scene/Transform.h"

#include <algorithm>
#include <cstring>
#include <sstream>
#if defined(__SSE__)
#include <xmmintrin.h>
#endif

#include "engine/core/base/SameBits.h"
#include "engine/core/scene/GameObject.h"

namespace eng {
namespace {
// The sums of columns that place nodes, four lanes at a time where the processor has them. Each lane is the
// same single multiply or add, in the same order, as glm's own operators (so every bit comes out the
// same); glm leaves them to the compiler one float at a time, and moves and point conversions run them
// hundreds of thousands of times a match.
#if defined(__SSE__)
inline __m128 Lanes(const Vec4& v) { return _mm_loadu_ps(&v.x); }
inline Vec4 FromLanes(__m128 l) {
    Vec4 v;
    _mm_storeu_ps(&v.x, l);
    return v;
}
inline __m128 Scaled(const Vec4& v, float f) { return _mm_mul_ps(Lanes(v), _mm_set1_ps(f)); }
// (a·x + b·y) + c·z
inline Vec4 Sum3(const Vec4& a, float x, const Vec4& b, float y, const Vec4& c, float z) {
    return FromLanes(_mm_add_ps(_mm_add_ps(Scaled(a, x), Scaled(b, y)), Scaled(c, z)));
}
// ((a·x + b·y) + c·z) + d
inline Vec4 Sum3Plus(const Vec4& a, float x, const Vec4& b, float y, const Vec4& c, float z, const Vec4& d) {
    return FromLanes(_mm_add_ps(_mm_add_ps(_mm_add_ps(Scaled(a, x), Scaled(b, y)), Scaled(c, z)), Lanes(d)));
}
// A 4×4 matrix times a column, as glm's product groups it: (m0·x + m1·y) + (m2·z + m3·w).
inline Vec4 Times(const Mat4& m, const Vec4& v) {
    const __m128 add0 = _mm_add_ps(Scaled(m[0], v.x), Scaled(m[1], v.y));
    const __m128 add1 = _mm_add_ps(Scaled(m[2], v.z), Scaled(m[3], v.w));
    return FromLanes(_mm_add_ps(add0, add1));
}
#else
inline Vec4 Sum3(const Vec4& a, float x, const Vec4& b, float y, const Vec4& c, float z) {
    return a * x + b * y + c * z;
}
inline Vec4 Sum3Plus(const Vec4& a, float x, const Vec4& b, float y, const Vec4& c, float z, const Vec4& d) {
    return a * x + b * y + c * z + d;
}
inline Vec4 Times(const Mat4& m, const Vec4& v) { return m * v; }
#endif
}  // namespace

Quat LookRotation(const Vec3& forward, const Vec3& up) {
    if (glm::dot(forward, forward) < 1e-12f) return QuatIdentity();
    Vec3 f = glm::normalize(forward);
    Vec3 r = glm::cross(up, f);
    if (glm::dot(r, r) < 1e-12f) r = glm::cross(Vec3(0, 0, 1), f);
    if (glm::dot(r, r) < 1e-12f) r = Vec3(1, 0, 0);
    r = glm::normalize(r);
    Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);
    return glm::normalize(glm::quat_cast(m));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_ || parent == this) return;
    Vec3 wp(0), ws(1);
    Quat wr = QuatIdentity();
    if (worldPositionStays) {
        wp = position();
        wr = rotation();
        ws = lossyScale();
    }
    owner_.DetachFromParentOrScene();
    parent_ = parent;
    if (parent) {
        parent->children_.push_back(this);
    } else {
        owner_.AttachAsRoot();
    }
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        Vec3 ps = parent ? parent->lossyScale() : Vec3(1);
        localScale_ = Vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                           ps.z != 0 ? ws.z / ps.z : ws.z);
        basisStale_ = true;
    }
    LocalChanged();
    MarkScaleChanged();
    MarkRotated();
    MarkDirty();
    owner_.OnHierarchyChanged();
}

namespace {
// The clock of moves and scale changes; a tick is never reused, so a stamp taken once never comes back.
std::uint64_t gTicks = 0;
}  // namespace

// A stale node's stamps (Transform.h) are computed with its pose: the physics reads the pose of anything
// whose stamp moved on anyway, and a node that is up to date answers at once.

void Transform::MarkScaleChanged() { scaledAt_ = ++gTicks; }
void Transform::MarkRotated() { rotatedAt_ = ++gTicks; }

void Transform::MarkDirty() {
    movedAt_ = ++gTicks;
    MarkStale();
}

void Transform::MarkStale() {
    // A stale node has only stale descendants (a node refreshes its parent first), so a subtree that
    // nobody read since its last move is passed over whole.
    if (dirty_) return;
    dirty_ = true;
    for (TransformWatcher* w = watchers_; w; w = w->nextWatcher_)
        if (w->kinds_ & TransformWatcher::WORLD_STALE) w->OnWorldStale();
    for (Transform* c : children_) c->MarkStale();
}

void Transform::TellLocalChanged() const {
    for (TransformWatcher* w = watchers_; w; w = w->nextWatcher_)
        if (w->kinds_ & TransformWatcher::LOCAL_CHANGED) w->OnLocalChanged();
}

void Transform::AddWatcher(TransformWatcher& watcher) const {
    watcher.nextWatcher_ = watchers_;
    watchers_ = &watcher;
}

void Transform::RemoveWatcher(TransformWatcher& watcher) const {
    for (TransformWatcher** at = &watchers_; *at; at = &(*at)->nextWatcher_) {
        if (*at == &watcher) {
            *at = watcher.nextWatcher_;
            watcher.nextWatcher_ = nullptr;
            return;
        }
    }
}

void Transform::Refresh() const {
    if (!dirty_) return;
    // Translation × rotation × scale, written out: the rotation's columns scaled, the position beside.
    bool basisNew = false;
    if (basisStale_) {
        const glm::mat3 r = glm::mat3_cast(localRotation_);
        basis_[0] = Vec4(r[0] * localScale_.x, 0);
        basis_[1] = Vec4(r[1] * localScale_.y, 0);
        basis_[2] = Vec4(r[2] * localScale_.z, 0);
        basisStale_ = false;
        basisNew = true;
    }
    const Vec4 &c0 = basis_[0], &c1 = basis_[1], &c2 = basis_[2];
    if (parent_) {
        // Both are affine (last row 0 0 0 1), so the parent's translation only reaches the last column.
        const Mat4& p = parent_->localToWorldRef();
        const std::uint64_t rotatedAt = std::max(parent_->worldRotatedAt_, rotatedAt_);
        const std::uint64_t scaledAt = std::max(parent_->worldScaledAt_, scaledAt_);
        // The first three columns follow only from this node's basis and the parent's: while nothing
        // along the chain turned or changed scale (a character running, a tile sinking, its parts carried
        // along) they come out as they are, and only the position is worked out again.
        if (basisNew || rotatedAt != worldRotatedAt_ || scaledAt != worldScaledAt_) {
            world_[0] = Sum3(p[0], c0.x, p[1], c0.y, p[2], c0.z);
            world_[1] = Sum3(p[0], c1.x, p[1], c1.y, p[2], c1.z);
            world_[2] = Sum3(p[0], c2.x, p[1], c2.y, p[2], c2.z);
            worldScale_ = parent_->worldScale_ * localScale_;
        }
        world_[3] = Sum3Plus(p[0], localPosition_.x, p[1], localPosition_.y, p[2], localPosition_.z, p[3]);
        worldMovedAt_ = std::max(parent_->worldMovedAt_, movedAt_);
        worldScaledAt_ = scaledAt;
        worldRotatedAt_ = rotatedAt;
    } else {
        // A root's columns are its basis (copied again after a change of parent, too).
        if (basisNew || rotatedAt_ != worldRotatedAt_ || scaledAt_ != worldScaledAt_) {
            world_[0] = c0;
            world_[1] = c1;
            world_[2] = c2;
            worldScale_ = localScale_;
        }
        world_[3] = Vec4(localPosition_, 1);
        worldMovedAt_ = movedAt_;
        worldScaledAt_ = scaledAt_;
        worldRotatedAt_ = rotatedAt_;
    }
    dirty_ = false;
    inverseStale_ = true;
}

const Mat4& Transform::FreshInverse() const {
    Refresh();
    if (inverseStale_) {
        worldInverse_ = glm::inverse(world_);
        inverseStale_ = false;
    }
    return worldInverse_;
}

Mat4 Transform::localToWorldMatrix() const { return localToWorldRef(); }

Quat Transform::FreshRotation() const {
    Refresh();
    if (rotationAt_ != worldRotatedAt_) {
        // The parent's own world rotation is up to date: this node's refresh refreshed it first.
        worldRotation_ = parent_ ? parent_->rotation() * localRotation_ : localRotation_;
        rotationAt_ = worldRotatedAt_;
    }
    return worldRotation_;
}

Vec3 Transform::lossyScale() const {
    Refresh();
    return worldScale_;
}

void Transform::SetPosition(const Vec3& world) {
    localPosition_ = parent_ ? Vec3(Times(parent_->worldToLocalMatrix(), Vec4(world, 1))) : world;
    LocalChanged();
    MarkDirty();
}

void Transform::Translate(const Vec3& worldDelta) {
    localPosition_ += parent_ ? Vec3(Times(parent_->worldToLocalMatrix(), Vec4(worldDelta, 0))) : worldDelta;
    LocalChanged();
    MarkDirty();
}

void Transform::SetRotation(const Quat& world) {
    localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * world : world);
    basisStale_ = true;
    LocalChanged();
    MarkRotated();
    MarkDirty();
}

void Transform::SetPositionAndRotation(const Vec3& world, const Quat& worldRotation) {
    const Vec3 position = parent_ ? Vec3(Times(parent_->worldToLocalMatrix(), Vec4(world, 1))) : world;
    const Quat rotation =
        glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * worldRotation : worldRotation);
    if (position == localPosition_ && rotation == localRotation_) return;
    localPosition_ = position;
    // Bit for bit, so a rotation that only flips the sign of a zero still gets its own columns.
    if (!SameBits(rotation, localRotation_)) {
        basisStale_ = true;
        MarkRotated();
    }
    localRotation_ = rotation;
    LocalChanged();
    MarkDirty();
}

void Transform::LookAt(const Vec3& target, const Vec3& worldUp) {
    SetRotation(LookRotation(target - position(), worldUp));
}

Vec3 Transform::TransformPoint(const Vec3& local) const {
    return Vec3(Times(localToWorldRef(), Vec4(local, 1)));
}

Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
    return Vec3(Times(worldToLocalMatrix(), Vec4(world, 1)));
}

Transform* Transform::Find(const std::string& name) const {
    for (Transform* c : children_) {
        if (c->gameObject().name() == name) return c;
        if (Transform* deeper = c->Find(name)) return deeper;
    }
    return nullptr;
}

Transform* Transform::FindPath(const std::string& path) const {
    const Transform* node = this;
    std::stringstream ss(path);
    std::string part;
    while (std::getline(ss, part, '/')) {
        if (part.empty()) continue;
        const Transform* next = nullptr;
        for (Transform* c : node->children_) {
            if (c->gameObject().name() == part) {
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        node = next;
    }
    return const_cast<Transform*>(node);
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == ancestor) return true;
    return false;
}

}  // namespace eng

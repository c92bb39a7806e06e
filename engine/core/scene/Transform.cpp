// Transform hierarchy maths; world values are computed on demand from the chain of parents.
#include "engine/core/scene/Transform.h"

#include <algorithm>
#include <sstream>

#include "engine/core/scene/GameObject.h"

namespace eng {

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
    }
    ++localStamp_;
    MarkScaleChanged();
    MarkDirty();
    owner_.OnHierarchyChanged();
}

void Transform::MarkScaleChanged() {
    ++scaleStamp_;
    for (Transform* c : children_) c->MarkScaleChanged();
}

void Transform::MarkDirty() {
    ++worldStamp_;
    if (dirty_) {
        // A stale node has stale descendants already (reading one refreshes its ancestors), but their
        // stamps must still move on.
        for (Transform* c : children_) c->MarkDirty();
        return;
    }
    dirty_ = true;
    for (Transform* c : children_) c->MarkDirty();
}

void Transform::Refresh() const {
    if (!dirty_) return;
    const Mat4 local = glm::translate(Mat4(1), localPosition_) * glm::mat4_cast(localRotation_) *
                       glm::scale(Mat4(1), localScale_);
    if (parent_) {
        world_ = parent_->localToWorldMatrix() * local;
        worldRotation_ = parent_->rotation() * localRotation_;
        worldScale_ = parent_->lossyScale() * localScale_;
    } else {
        world_ = local;
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
    }
    dirty_ = false;
    inverseStale_ = true;
}

const Mat4& Transform::worldToLocalMatrix() const {
    Refresh();
    if (inverseStale_) {
        worldInverse_ = glm::inverse(world_);
        inverseStale_ = false;
    }
    return worldInverse_;
}

Mat4 Transform::localToWorldMatrix() const {
    Refresh();
    return world_;
}

Vec3 Transform::position() const {
    if (!parent_) return localPosition_;
    Refresh();
    return Vec3(world_[3]);
}

Quat Transform::rotation() const {
    Refresh();
    return worldRotation_;
}

Vec3 Transform::lossyScale() const {
    Refresh();
    return worldScale_;
}

void Transform::SetPosition(const Vec3& world) {
    localPosition_ = parent_ ? Vec3(parent_->worldToLocalMatrix() * Vec4(world, 1)) : world;
    ++localStamp_;
    MarkDirty();
}

void Transform::Translate(const Vec3& worldDelta) {
    localPosition_ += parent_ ? Vec3(parent_->worldToLocalMatrix() * Vec4(worldDelta, 0)) : worldDelta;
    ++localStamp_;
    MarkDirty();
}

void Transform::SetRotation(const Quat& world) {
    localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * world : world);
    ++localStamp_;
    MarkDirty();
}

void Transform::SetPositionAndRotation(const Vec3& world, const Quat& worldRotation) {
    const Vec3 position = parent_ ? Vec3(parent_->worldToLocalMatrix() * Vec4(world, 1)) : world;
    const Quat rotation =
        glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * worldRotation : worldRotation);
    if (position == localPosition_ && rotation == localRotation_) return;
    localPosition_ = position;
    localRotation_ = rotation;
    ++localStamp_;
    MarkDirty();
}

void Transform::LookAt(const Vec3& target, const Vec3& worldUp) {
    SetRotation(LookRotation(target - position(), worldUp));
}

Vec3 Transform::TransformPoint(const Vec3& local) const {
    return Vec3(localToWorldMatrix() * Vec4(local, 1));
}

Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
    return Vec3(worldToLocalMatrix() * Vec4(world, 1));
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

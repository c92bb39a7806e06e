// Following and aiming with exponential damping, and the list of enabled virtual cameras.
#include "engine/core/camera/VirtualCamera.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {
std::vector<Ref<VirtualCamera>> gEnabled;
std::uint64_t gEnableCounter = 0;

// The share of the gap closed in `dt` when 99 % of it closes in `damping` seconds.
float Approach(float dt, float damping) {
    if (damping <= 0) return 1.0f;
    return 1.0f - std::exp(-dt * std::log(100.0f) / damping);
}
}  // namespace

void VirtualCamera::SetFollow(Transform* target) { follow_ = target ? &target->gameObject() : nullptr; }
void VirtualCamera::SetLookAt(Transform* target) { lookAt_ = target ? &target->gameObject() : nullptr; }
Transform* VirtualCamera::follow() const { return follow_ ? &follow_->transform() : nullptr; }
Transform* VirtualCamera::lookAt() const { return lookAt_ ? &lookAt_->transform() : nullptr; }

void VirtualCamera::UpdateCamera(float deltaTime) {
    Vec3 position = transform().position();
    if (Transform* target = follow()) {
        const Vec3 goal = target->position() + followOffset;
        position = snap_ ? goal : position + (goal - position) * Approach(deltaTime, followDamping);
        transform().SetPosition(position);
    }
    if (Transform* target = lookAt()) {
        const Vec3 goal = target->position() + lookAtOffset;
        aimPoint_ = snap_ ? goal : aimPoint_ + (goal - aimPoint_) * Approach(deltaTime, lookAtDamping);
        if (glm::dot(aimPoint_ - position, aimPoint_ - position) > 1e-10f)
            transform().SetRotation(LookRotation(aimPoint_ - position));
    } else {
        aimPoint_ = position + transform().forward();
    }
    snap_ = false;
}

void VirtualCamera::EnabledCameras(std::vector<VirtualCamera*>& out) {
    std::erase_if(gEnabled, [](const Ref<VirtualCamera>& c) { return !c; });
    out.clear();
    for (auto& c : gEnabled)
        if (c->isActiveAndEnabled()) out.push_back(c.get());
}

VirtualCamera* VirtualCamera::Highest() {
    VirtualCamera* best = nullptr;
    for (const Ref<VirtualCamera>& ref : gEnabled) {
        VirtualCamera* c = ref.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        if (!best || c->priority > best->priority ||
            (c->priority == best->priority && c->enableOrder_ > best->enableOrder_))
            best = c;
    }
    return best;
}

void VirtualCamera::OnEnable() {
    snap_ = true;
    enableOrder_ = ++gEnableCounter;
    gEnabled.emplace_back(this);
}

void VirtualCamera::OnDisable() {
    std::erase_if(gEnabled, [this](const Ref<VirtualCamera>& c) { return !c || c.get() == this; });
}

}  // namespace eng

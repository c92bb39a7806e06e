// Choosing the live virtual camera, blending between views and applying the shake to the camera.
#include "engine/core/camera/CameraBrain.h"

#include <algorithm>

#include "engine/core/base/Time.h"
#include "engine/core/camera/ImpulseSource.h"
#include "engine/core/scene/Camera.h"

namespace eng {

float CameraBrain::BlendProgress() const {
    if (!blending_ || blendTime <= 0) return 1.0f;
    return std::clamp(elapsed_ / blendTime, 0.0f, 1.0f);
}

CameraBrain::Pose CameraBrain::PoseOf(const VirtualCamera& camera) {
    return {camera.transform().position(), camera.transform().rotation(), camera.fieldOfView};
}

void CameraBrain::UpdateBrain(float deltaTime) {
    VirtualCamera::EnabledCameras(cameras_);
    for (VirtualCamera* camera : cameras_) camera->UpdateCamera(deltaTime);
    VirtualCamera* live = VirtualCamera::Highest();

    if (live != active_.get()) {
        const bool blend = live && hasView_ && blendTime > 0 && blendCurve != BlendCurve::Cut;
        if (blend) {
            // A switch during a blend starts from what is on screen; otherwise from the old camera.
            from_ = blending_ ? nullptr : active_;
            fromPose_ = {position_, rotation_, fieldOfView_};
            elapsed_ = 0;
        }
        blending_ = blend;
        active_ = live;
    } else if (blending_) {
        elapsed_ += deltaTime;
        // A blend time that is a whole number of frames ends on that frame despite rounding.
        if (elapsed_ + 1e-5f >= blendTime) blending_ = false;
    }
    if (!live) return;

    Pose pose = PoseOf(*live);
    if (blending_) {
        if (from_ && from_->isActiveAndEnabled()) fromPose_ = PoseOf(*from_);
        float t = BlendProgress();
        if (blendCurve == BlendCurve::EaseInOut) t = t * t * (3.0f - 2.0f * t);
        pose.position = glm::mix(fromPose_.position, pose.position, t);
        pose.rotation = glm::slerp(fromPose_.rotation, pose.rotation, t);
        pose.fieldOfView = fromPose_.fieldOfView + (pose.fieldOfView - fromPose_.fieldOfView) * t;
    } else {
        from_ = nullptr;
    }
    Apply(pose);
}

void CameraBrain::Apply(const Pose& pose) {
    hasView_ = true;
    position_ = pose.position;
    rotation_ = pose.rotation;
    fieldOfView_ = pose.fieldOfView;
    const Vec3 shake = ImpulseSource::Displacement(Time::time());
    transform().SetPosition(position_ + rotation_ * shake);
    transform().SetRotation(rotation_);
    if (auto* camera = gameObject().GetComponent<Camera>()) camera->fieldOfView = fieldOfView_;
}

void CameraBrain::LateUpdate() { UpdateBrain(Time::deltaTime()); }

}  // namespace eng

// Puts the main camera where the live virtual camera is, blending on a switch and adding the shake.
#pragma once
#include "engine/core/camera/VirtualCamera.h"
#include "engine/core/scene/Component.h"
#include "engine/core/scene/Math.h"

namespace eng {

enum class BlendCurve { Cut, Linear, EaseInOut };

// Sits on the camera's object (the eng::Camera there gets the field of view). Each late update it
// moves every enabled virtual camera, picks the live one (VirtualCamera::Highest) and, when that
// changed, blends from the view shown at the switch (following the previous camera while it stays
// enabled) to the new one over `blendTime` seconds of scaled time. The shake of every impulse in
// flight is added on top of the result, along the view's axes.
class CameraBrain : public Component {
public:
    float blendTime = 1.0f;
    BlendCurve blendCurve = BlendCurve::EaseInOut;

    VirtualCamera* ActiveCamera() const { return active_.get(); }
    bool IsBlending() const { return blending_; }
    // 0 at the switch, 1 when the blend is done (1 when not blending).
    float BlendProgress() const;
    // The view before the shake is added.
    const Vec3& UnshakenPosition() const { return position_; }
    const Quat& UnshakenRotation() const { return rotation_; }

    // One brain update of `deltaTime` seconds (LateUpdate calls it with the frame's scaled time).
    void UpdateBrain(float deltaTime);
    void LateUpdate() override;
    std::string TypeName() const override { return "eng::CameraBrain"; }

private:
    struct Pose {
        Vec3 position{0, 0, 0};
        Quat rotation{1, 0, 0, 0};
        float fieldOfView = 60.0f;
    };
    static Pose PoseOf(const VirtualCamera& camera);
    void Apply(const Pose& pose);

    Ref<VirtualCamera> active_;
    Ref<VirtualCamera> from_;  // the previous camera while its view is followed during the blend
    Pose fromPose_;
    bool blending_ = false;
    bool hasView_ = false;
    float elapsed_ = 0;
    std::vector<VirtualCamera*> cameras_;  // reused every frame
    Vec3 position_{0, 0, 0};
    Quat rotation_{1, 0, 0, 0};
    float fieldOfView_ = 60.0f;
};

}  // namespace eng

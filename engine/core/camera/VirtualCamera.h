// A view the camera brain can show: follows one node and looks at another, with offsets and damping.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/scene/Component.h"
#include "engine/core/scene/GameObject.h"
#include "engine/core/scene/Math.h"

namespace eng {

// The view's pose is this object's world position and rotation; the brain moves every enabled virtual
// camera once a frame in late update (UpdateCamera), so targets moved in update are followed the
// same frame. Switching one on or off is enabling or disabling the component.
class VirtualCamera : public Component {
public:
    int priority = 10;             // the brain shows the enabled camera with the highest priority
    Vec3 followOffset{0, 5, -10};  // world units from the follow target, along the world axes
    // Seconds of scaled time in which the position closes 99 % of the gap to its goal; 0 sticks to it.
    float followDamping = 0;
    Vec3 lookAtOffset{0, 0, 0};  // world units from the look-at target
    float lookAtDamping = 0;     // the same for the point looked at
    float fieldOfView = 60.0f;   // vertical, degrees

    // Targets are held weakly: a destroyed target leaves the camera where it was.
    void SetFollow(Transform* target);
    void SetLookAt(Transform* target);
    Transform* follow() const;
    Transform* lookAt() const;

    // Moves the pose `deltaTime` seconds towards its goals; the first update after being enabled jumps
    // straight to them (the brain's blend is what smooths a switch).
    void UpdateCamera(float deltaTime);
    // The point the camera looks at after damping (its position plus forward when it has no target).
    Vec3 AimPoint() const { return aimPoint_; }

    // Enabled virtual cameras in the order they were enabled, into `out` (the caller's reused list).
    static void EnabledCameras(std::vector<VirtualCamera*>& out);
    // The enabled camera of highest priority, the most recently enabled among equals; nullptr if none.
    static VirtualCamera* Highest();

    void OnEnable() override;
    void OnDisable() override;
    std::string TypeName() const override { return "eng::VirtualCamera"; }

private:
    Ref<GameObject> follow_;
    Ref<GameObject> lookAt_;
    Vec3 aimPoint_{0, 0, 0};
    bool snap_ = true;
    std::uint64_t enableOrder_ = 0;
};

}  // namespace eng

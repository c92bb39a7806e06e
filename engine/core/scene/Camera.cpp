// Camera projection maths shared by the headless game (label placement) and the renderer.
#include "engine/core/scene/Camera.h"

#include "engine/core/app/Application.h"
#include "engine/core/scene/GameObject.h"
#include "engine/core/scene/World.h"

namespace eng {

// Converts between world points and screen pixels, builds the GL matrices and finds the main
// camera. Points pass through the camera's local space, where z is the depth, and through a -1 to
// 1 range across the visible area. The vertical extent comes from the camera's settings, and the
// aspect ratio stretches it for x.
float Camera::aspect() const {
    return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
}

// With orthographicSize 5 on a screen 1000 pixels high, a local y of 2.5 gives ndcY 0.5 and pixel
// 750.
Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
    const Vec3 local = glm::inverse(transform().rotation()) * (world - transform().position());
    const float z = local.z;
    if (orthographic) {
        const float ndcX = local.x / (orthographicSize * aspect()), ndcY = local.y / orthographicSize;
        return Vec3((ndcX + 1) * 0.5f * Screen::width(), (ndcY + 1) * 0.5f * Screen::height(), z);
    }
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    // A point behind the camera projects mirrored (z < 0 flips both signs); name labels rely on it.
    const float ndcX = local.x / (z * tanHalf * aspect());
    const float ndcY = local.y / (z * tanHalf);
    return Vec3((ndcX + 1) * 0.5f * Screen::width(), (ndcY + 1) * 0.5f * Screen::height(), z);
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
    const float ndcX = screen.x / static_cast<float>(Screen::width()) * 2 - 1;
    const float ndcY = screen.y / static_cast<float>(Screen::height()) * 2 - 1;
    // In perspective the visible half height grows with depth: 60 degrees at depth 10 gives about
    // 5.77 units.
    const float halfHeight =
        orthographic ? orthographicSize : screen.z * std::tan(glm::radians(fieldOfView) * 0.5f);
    const Vec3 local(ndcX * halfHeight * aspect(), ndcY * halfHeight, screen.z);
    return transform().position() + transform().rotation() * local;
}

Mat4 Camera::ViewMatrixGL() const {
    const Mat4 world =
        glm::translate(Mat4(1), transform().position()) * glm::mat4_cast(transform().rotation());
    // The flip is applied after the inverse, in view space, because GL looks down -Z: a point 10
    // units ahead lands at z = -10.
    return glm::scale(Mat4(1), Vec3(1, 1, -1)) * glm::inverse(world);
}

Mat4 Camera::ProjectionMatrixGL() const {
    if (orthographic) {
        const float h = orthographicSize, w = orthographicSize * aspect();
        return glm::ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    return glm::perspective(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

// Walks the world's component list on every call and returns null when no camera qualifies.
Camera* Camera::main() {
    for (Component* c : World::AllComponents())
        if (auto* cam = dynamic_cast<Camera*>(c);
            cam && cam->isActiveAndEnabled() && cam->gameObject().CompareTag("MainCamera"))
            return cam;
    return nullptr;
}

}  // namespace eng

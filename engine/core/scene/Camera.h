// A perspective camera looking down its forward (+Z) axis, with the world-to-screen projection the
// game places labels with (screen pixels, origin bottom-left; z = depth along the view in world units).
#pragma once
#include "engine/core/base/Color.h"
#include "engine/core/scene/Component.h"
#include "engine/core/scene/Math.h"

namespace eng {

class Camera : public Component {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    // An orthographic camera sees a box orthographicSize world units high above and below its axis.
    bool orthographic = false;
    float orthographicSize = 5.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    float depth = 0;  // cameras draw in ascending depth
    Color backgroundColor = Color::FromRgb(0x7EC8F2);
    bool clearsColor = true;
    // One bit per object layer: the meshes on layers not in it are not drawn by this camera.
    int cullingMask = ~0;
    // Drawn after the user interface, over it, instead of before it in depth order.
    bool drawsOverScreens = false;

    Vec3 WorldToScreenPoint(const Vec3& world) const;
    // The inverse: screen pixels and a depth along the view (world units) to a world point.
    Vec3 ScreenToWorldPoint(const Vec3& screen) const;
    float aspect() const;

    // Right-handed GL matrices for the renderer (the game's world is left-handed, +Z forward).
    Mat4 ViewMatrixGL() const;
    Mat4 ProjectionMatrixGL() const;

    // The first enabled camera tagged "MainCamera".
    static Camera* main();
};

}  // namespace eng

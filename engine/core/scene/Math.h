// Vector and quaternion types of the engine (glm), with the conventions the game's maths expects.
#pragma once
#define GLM_FORCE_RADIANS
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace eng {
using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

// The game's world is left-handed: +Y up, +Z forward, +X right.
inline Quat QuatFromEulerDegrees(float x, float y, float z) { return Quat(glm::radians(Vec3(x, y, z))); }
inline Quat QuatIdentity() { return Quat(1, 0, 0, 0); }
}  // namespace eng

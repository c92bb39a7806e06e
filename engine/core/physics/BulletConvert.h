// Conversions between the engine's glm values and Bullet's; physics sources only, never a public header.
#pragma once
#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>

namespace eng::bullet {

inline btVector3 ToBt(glm::vec3 v) { return {v.x, v.y, v.z}; }
inline glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(glm::quat q) { return {q.x, q.y, q.z, q.w}; }
inline glm::quat ToGlm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }
inline btTransform ToBt(glm::quat rotation, glm::vec3 position) {
    return btTransform(ToBt(rotation), ToBt(position));
}

// A quaternion read from outside may be unnormalised or zero; Bullet needs a unit one.
inline glm::quat Unit(glm::quat q) {
    const float len = glm::length(q);
    return len > 1e-6f ? q / len : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

// A map node holding a fresh record, to be given its key and inserted (or kept as a spare).
template <class Map>
typename Map::node_type NewRecordNode() {
    Map one;
    one.emplace(0, std::make_unique<typename Map::mapped_type::element_type>());
    return one.extract(one.begin());
}

// Where a collider sits in its body.
inline btTransform LocalTransform(glm::quat rotation, glm::vec3 center) {
    return ToBt(Unit(rotation), center);
}

}  // namespace eng::bullet

// The scene's physics: one world, named layers, transform sync around each 0.02 s step, trigger delivery
// to both objects, and sphere casts that answer with the collider component they hit.
#pragma once
#include <cstdint>
#include <string>

#include "engine/core/physics/PhysicsWorld.h"
#include "engine/core/scene/Math.h"

namespace eng {

class Collider;

struct RaycastHit {
    Vec3 point{0};
    Vec3 normal{0};
    float distance = 0;
    Collider* collider = nullptr;
};

class Physics {
public:
    static PhysicsWorld& World();
    // The world if one was made, null if not: a component leaving it needs none made for it.
    static PhysicsWorld* ExistingWorld();
    // Layer index of a name ("Default" is 0; others get the next free index on first use).
    static int NameToLayer(const std::string& name);
    static std::uint32_t LayerMask(const std::string& name) { return 1u << NameToLayer(name); }

    static bool SphereCast(const Vec3& origin, float radius, const Vec3& direction, float maxDistance,
                           std::uint32_t layerMask, RaycastHit& hit);

    // The frame loop's physics step: code-moved transforms in, step, simulated poses out, triggers.
    static void Step();
    static void Install();
    static void ResetForTests();

    // Bookkeeping for the components.
    static std::uint64_t UserIdOf(const Collider& c);
    static Collider* ColliderOf(std::uint64_t userId);
};

}  // namespace eng

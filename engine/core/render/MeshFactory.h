// Generated meshes: box, sphere, capsule, cylinder, hexagonal prism, quad and a pair of blinking eyes.
#pragma once
#include "engine/core/render/MeshData.h"

namespace eng {

// Every mesh is centred on the origin with Y up. Flat faces carry uvs running 0..1 to their edges,
// so a material can darken a bevel along them.
// Spheres, capsules, cylinders and eyes carry coarser copies of themselves for when they are small on
// screen (MeshData::LevelFor).
class MeshFactory {
public:
    static MeshData Box(const glm::vec3& size);
    static MeshData Sphere(float radius, int slices = 24, int stacks = 16);
    // Total height along Y including both caps (never less than the diameter).
    static MeshData Capsule(float radius, float height, int slices = 24, int capStacks = 8);
    static MeshData Cylinder(float radius, float height, int slices = 24);
    // Corners on the X axis; `radius` is the centre-to-corner distance.
    static MeshData HexPrism(float radius, float height);
    // A square in the XZ plane facing up.
    static MeshData Quad(float size);
    // A flat band between two circles in the XZ plane, seen from above and below alike (a marker on the
    // ground). Vertex alpha runs from `innerAlpha` at the inner edge to 1 at the outer one.
    static MeshData Ring(float innerRadius, float outerRadius, int slices = 40, float innerAlpha = 1.0f);
    // Two dark oval eyes facing +Z with a white glint, `spacing` apart; blend shape 0 ("Blink") closes
    // both by flattening each toward its own middle.
    static MeshData Eyes(float eyeRadius, float spacing);

private:
    // The meshes themselves, without coarser copies.
    static MeshData SphereLevel(float radius, int slices, int stacks);
    static MeshData CapsuleLevel(float radius, float height, int slices, int capStacks);
    static MeshData EyesLevel(float eyeRadius, float spacing, int slices);
    // An eye's stacks for `slices` around (12 for 16, as the finest eyes have).
    static float EyeStacks(int slices) { return static_cast<float>(slices * 3 / 4); }
    // A prism whose cross-section is a regular polygon of `sides` corners.
    static MeshData Prism(float radius, float height, int sides, bool smoothSides);
};

}  // namespace eng

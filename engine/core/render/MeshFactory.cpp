// Builds the primitive meshes the characters, fields and effects are made of.
#include "engine/core/render/MeshFactory.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>

namespace eng {
namespace {
constexpr float PI = 3.14159265358979f;

void AddQuad(MeshData& m, const glm::vec3& origin, const glm::vec3& right, const glm::vec3& up) {
    const glm::vec3 n = glm::normalize(glm::cross(right, up));
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    const glm::vec3 corners[4] = {origin, origin + right, origin + right + up, origin + up};
    const glm::vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i) m.vertices.push_back({corners[i], n, uvs[i], glm::vec4(1.0f)});
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(base + i);
}

// A latitude band of a sphere between two polar angles, centred at `centerY`; used by sphere and capsule.
void AddSphereBand(MeshData& m, float radius, float centerY, float theta0, float theta1, int slices,
                   int stacks, float v0, float v1) {
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    // Exactly the room the band needs: the arrays stay for as long as the mesh does.
    m.vertices.reserve(m.vertices.size() + static_cast<std::size_t>((stacks + 1) * (slices + 1)));
    m.indices.reserve(m.indices.size() + static_cast<std::size_t>(stacks * slices * 6));
    for (int s = 0; s <= stacks; ++s) {
        const float t = static_cast<float>(s) / static_cast<float>(stacks);
        const float theta = theta0 + (theta1 - theta0) * t;
        for (int i = 0; i <= slices; ++i) {
            const float u = static_cast<float>(i) / static_cast<float>(slices);
            const float phi = u * 2.0f * PI;
            const glm::vec3 n(std::sin(theta) * std::cos(phi), std::cos(theta),
                              -std::sin(theta) * std::sin(phi));
            m.vertices.push_back(
                {n * radius + glm::vec3(0, centerY, 0), n, {u, v0 + (v1 - v0) * t}, glm::vec4(1.0f)});
        }
    }
    const auto row = static_cast<std::uint32_t>(slices + 1);
    for (int s = 0; s < stacks; ++s) {
        for (int i = 0; i < slices; ++i) {
            const std::uint32_t a =
                base + static_cast<std::uint32_t>(s) * row + static_cast<std::uint32_t>(i);
            const std::uint32_t b = a + row;
            for (std::uint32_t k : {a, b, a + 1, a + 1, b, b + 1}) m.indices.push_back(k);
        }
    }
}

// A level is drawn while its outline stays within half a pixel of the true curve, which the edge smoothing
// spreads over a pixel anyway: side by side, the pictures show no difference.
constexpr float LEVEL_TOLERANCE_PIXELS = 0.5f;
// The coarser levels a round mesh gets, by slices around; a level finer than the mesh itself is skipped.
constexpr int LEVEL_SLICES[] = {16, 12, 8, 6};

float BoundsRadius(const MeshData& m) {
    const glm::vec3 centre = (m.BoundsMin() + m.BoundsMax()) * 0.5f;
    float radius = 0.0f;
    for (const MeshVertex& v : m.vertices) radius = std::max(radius, glm::length(v.position - centre));
    return radius;
}

// Fewer segments for fewer pixels: the drawing thread of a software rasteriser shades every vertex it is
// given. `make(n)` builds the level of n slices and `step(n)` is its widest angle between neighbouring
// vertices around a curve of `featureRadius`; a segment that wide strays from its arc by the sagitta
// r (1 - cos(step / 2)), which sets how small the mesh must be on screen before the level is used.
// The coarser levels made so far, by the mesh's kind and measures: the characters repeat the same parts
// (feet, heads, the spheres of a halo), and one set of levels serves every copy.
// Held weakly: levels no mesh points at any more go, and are made again if that size comes back.
struct Levels {
    std::weak_ptr<const MeshData> mesh;
    float below = 0.0f;
    bool none = false;  // the mesh is too coarse for any level
};
using LevelKey = std::array<float, 5>;
std::mutex levelsMutex;
std::map<LevelKey, Levels> madeLevels;

template <class Make, class Step>
void AttachLevels(MeshData& full, const LevelKey& key, int fullSlices, float featureRadius, Make make,
                  Step step) {
    {
        // Templates may be read on a loading thread.
        const std::lock_guard<std::mutex> lock(levelsMutex);
        if (const auto made = madeLevels.find(key); made != madeLevels.end()) {
            if (made->second.none) return;
            // Levels the window has freed after uploading still draw, but a new mesh may be merged into
            // another, which reads its levels' arrays: it gets levels of its own then.
            auto mesh = made->second.mesh.lock();
            bool whole = mesh != nullptr;
            for (const MeshData* level = mesh.get(); level != nullptr; level = level->Coarser())
                whole = whole && !level->Released();
            if (whole) {
                full.SetCoarser(std::move(mesh), made->second.below);
                return;
            }
        }
    }
    // The renderer measures the mesh's bounding sphere, which can be wider than the curve.
    const float boundsPerFeature = std::max(BoundsRadius(full) / std::max(featureRadius, 1e-6f), 1.0f);
    std::shared_ptr<const MeshData> next;
    float nextBelow = 0.0f;
    // Coarsest first, so each level can point at the next coarser one.
    for (auto it = std::rbegin(LEVEL_SLICES); it != std::rend(LEVEL_SLICES); ++it) {
        if (*it >= fullSlices) continue;
        auto level = std::make_shared<MeshData>(make(*it));
        if (next) level->SetCoarser(next, nextBelow);
        // Only the renderer reads a level, so the window may free its arrays once it is uploaded.
        level->AllowRelease();
        nextBelow = LEVEL_TOLERANCE_PIXELS * boundsPerFeature / (1.0f - std::cos(step(*it) * 0.5f));
        next = std::move(level);
    }
    if (next) full.SetCoarser(next, nextBelow);
    const std::lock_guard<std::mutex> lock(levelsMutex);
    madeLevels[key] = Levels{next, nextBelow, next == nullptr};
}

float F(int n) { return static_cast<float>(n); }

// Drops the room left over from growing the arrays piece by piece: a mesh keeps them for its lifetime.
MeshData Tight(MeshData m) {
    m.vertices.shrink_to_fit();
    m.indices.shrink_to_fit();
    return m;
}

// Stacks in proportion to slices, as the defaults have them.
int Scaled(int count, int slices, int fullSlices, int least) {
    return std::max(least, static_cast<int>(std::lround(static_cast<float>(count * slices) /
                                                        static_cast<float>(fullSlices))));
}
}  // namespace

MeshData MeshFactory::Sphere(float radius, int slices, int stacks) {
    slices = std::max(slices, 3);
    stacks = std::max(stacks, 2);
    MeshData m = SphereLevel(radius, slices, stacks);
    AttachLevels(
        m, {0, radius, 0, F(slices), F(stacks)}, slices, radius,
        [&](int n) { return SphereLevel(radius, n, Scaled(stacks, n, slices, 2)); },
        [&](int n) {
            return std::max(2.0f * PI / static_cast<float>(n),
                            PI / static_cast<float>(Scaled(stacks, n, slices, 2)));
        });
    return m;
}

MeshData MeshFactory::Capsule(float radius, float height, int slices, int capStacks) {
    slices = std::max(slices, 3);
    capStacks = std::max(capStacks, 1);
    MeshData m = CapsuleLevel(radius, height, slices, capStacks);
    AttachLevels(
        m, {1, radius, height, F(slices), F(capStacks)}, slices, radius,
        [&](int n) { return CapsuleLevel(radius, height, n, Scaled(capStacks, n, slices, 1)); },
        [&](int n) {
            return std::max(2.0f * PI / static_cast<float>(n),
                            0.5f * PI / static_cast<float>(Scaled(capStacks, n, slices, 1)));
        });
    return m;
}

MeshData MeshFactory::Box(const glm::vec3& size) {
    MeshData m;
    m.name = "Box";
    const glm::vec3 h = size * 0.5f;
    const glm::vec3 x(size.x, 0, 0), y(0, size.y, 0), z(0, 0, size.z);
    AddQuad(m, {-h.x, -h.y, h.z}, x, y);   // front (+Z)
    AddQuad(m, {h.x, -h.y, -h.z}, -x, y);  // back
    AddQuad(m, {h.x, -h.y, h.z}, -z, y);   // right (+X)
    AddQuad(m, {-h.x, -h.y, -h.z}, z, y);  // left
    AddQuad(m, {-h.x, h.y, h.z}, x, -z);   // top
    AddQuad(m, {-h.x, -h.y, -h.z}, x, z);  // bottom
    return Tight(std::move(m));
}

MeshData MeshFactory::SphereLevel(float radius, int slices, int stacks) {
    MeshData m;
    m.name = "Sphere";
    AddSphereBand(m, radius, 0.0f, 0.0f, PI, std::max(slices, 3), std::max(stacks, 2), 1.0f, 0.0f);
    return m;
}

MeshData MeshFactory::CapsuleLevel(float radius, float height, int slices, int capStacks) {
    MeshData m;
    m.name = "Capsule";
    slices = std::max(slices, 3);
    capStacks = std::max(capStacks, 1);
    const float half = std::max(height * 0.5f - radius, 0.0f);
    AddSphereBand(m, radius, half, 0.0f, PI * 0.5f, slices, capStacks, 1.0f, 0.75f);
    // The body: a tube between the two hemispheres with normals straight out.
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    for (int s = 0; s <= 1; ++s) {
        for (int i = 0; i <= slices; ++i) {
            const float u = static_cast<float>(i) / static_cast<float>(slices);
            const float phi = u * 2.0f * PI;
            const glm::vec3 n(std::cos(phi), 0.0f, -std::sin(phi));
            m.vertices.push_back({n * radius + glm::vec3(0, s == 0 ? half : -half, 0),
                                  n,
                                  {u, s == 0 ? 0.75f : 0.25f},
                                  glm::vec4(1.0f)});
        }
    }
    const auto row = static_cast<std::uint32_t>(slices + 1);
    for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(slices); ++i) {
        const std::uint32_t a = base + i, b = a + row;
        for (std::uint32_t k : {a, b, a + 1, a + 1, b, b + 1}) m.indices.push_back(k);
    }
    AddSphereBand(m, radius, -half, PI * 0.5f, PI, slices, capStacks, 0.25f, 0.0f);
    return Tight(std::move(m));
}

MeshData MeshFactory::Prism(float radius, float height, int sides, bool smoothSides) {
    MeshData m;
    const float h = height * 0.5f;
    auto corner = [&](int i) {
        const float a = 2.0f * PI * static_cast<float>(i) / static_cast<float>(sides);
        return glm::vec3(std::cos(a) * radius, 0.0f, -std::sin(a) * radius);
    };
    // Caps are fans whose rim has u = 0 and centre u = 0.5, so the distance to the rim reads from the uv.
    for (int capSide = 0; capSide < 2; ++capSide) {
        const float y = capSide == 0 ? h : -h;
        const glm::vec3 n(0, capSide == 0 ? 1.0f : -1.0f, 0);
        const auto centre = static_cast<std::uint32_t>(m.vertices.size());
        m.vertices.push_back({{0, y, 0}, n, {0.5f, 0.5f}, glm::vec4(1.0f)});
        for (int i = 0; i < sides; ++i)
            m.vertices.push_back({corner(i) + glm::vec3(0, y, 0), n, {0, 0.5f}, glm::vec4(1.0f)});
        for (int i = 0; i < sides; ++i) {
            const std::uint32_t a = centre + 1 + static_cast<std::uint32_t>(i);
            const std::uint32_t b = centre + 1 + static_cast<std::uint32_t>((i + 1) % sides);
            if (capSide == 0) {
                for (std::uint32_t k : {centre, a, b}) m.indices.push_back(k);
            } else {
                for (std::uint32_t k : {centre, b, a}) m.indices.push_back(k);
            }
        }
    }
    for (int i = 0; i < sides; ++i) {
        const glm::vec3 c0 = corner(i), c1 = corner(i + 1);
        const auto base = static_cast<std::uint32_t>(m.vertices.size());
        const float u0 = static_cast<float>(i) / static_cast<float>(sides);
        const float u1 = static_cast<float>(i + 1) / static_cast<float>(sides);
        const glm::vec3 flat = glm::normalize(glm::cross(c1 - c0, glm::vec3(0, 1, 0)));
        const glm::vec3 n0 = smoothSides ? glm::normalize(c0) : flat;
        const glm::vec3 n1 = smoothSides ? glm::normalize(c1) : flat;
        // Smooth sides (a cylinder) wrap the uv around; flat ones give each face its own 0..1.
        const float ua = smoothSides ? u0 : 0.0f, ub = smoothSides ? u1 : 1.0f;
        m.vertices.push_back({c0 + glm::vec3(0, -h, 0), n0, {ua, 0}, glm::vec4(1.0f)});
        m.vertices.push_back({c1 + glm::vec3(0, -h, 0), n1, {ub, 0}, glm::vec4(1.0f)});
        m.vertices.push_back({c1 + glm::vec3(0, h, 0), n1, {ub, 1}, glm::vec4(1.0f)});
        m.vertices.push_back({c0 + glm::vec3(0, h, 0), n0, {ua, 1}, glm::vec4(1.0f)});
        for (std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(base + k);
    }
    return Tight(std::move(m));
}

MeshData MeshFactory::Cylinder(float radius, float height, int slices) {
    slices = std::max(slices, 3);
    auto make = [&](int n) {
        MeshData m = Prism(radius, height, n, true);
        m.name = "Cylinder";
        return m;
    };
    MeshData m = make(slices);
    AttachLevels(m, {2, radius, height, F(slices), 0}, slices, radius, make,
                 [](int n) { return 2.0f * PI / static_cast<float>(n); });
    return m;
}

MeshData MeshFactory::HexPrism(float radius, float height) {
    MeshData m = Prism(radius, height, 6, false);
    m.name = "HexPrism";
    return m;
}

MeshData MeshFactory::Quad(float size) {
    MeshData m;
    m.name = "Quad";
    const float h = size * 0.5f;
    AddQuad(m, {-h, 0, h}, {size, 0, 0}, {0, 0, -size});
    return m;
}

MeshData MeshFactory::Ring(float innerRadius, float outerRadius, int slices, float innerAlpha) {
    MeshData m;
    m.name = "Ring";
    slices = std::max(slices, 3);
    for (int i = 0; i <= slices; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(slices);
        const glm::vec3 dir(std::cos(a), 0.0f, std::sin(a));
        const float u = static_cast<float>(i) / static_cast<float>(slices);
        m.vertices.push_back({dir * innerRadius, {0, 1, 0}, {u, 0}, {1, 1, 1, innerAlpha}});
        m.vertices.push_back({dir * outerRadius, {0, 1, 0}, {u, 1}, {1, 1, 1, 1}});
    }
    for (int i = 0; i < slices; ++i) {
        const auto v = static_cast<std::uint32_t>(i * 2);
        // Both windings, so the band shows whichever way the view mirrors it.
        for (std::uint32_t index :
             {v, v + 2, v + 1, v + 1, v + 2, v + 3, v, v + 1, v + 2, v + 1, v + 3, v + 2})
            m.indices.push_back(index);
    }
    return m;
}

MeshData MeshFactory::Eyes(float eyeRadius, float spacing) {
    constexpr int slices = 16;
    auto make = [&](int n) { return EyesLevel(eyeRadius, spacing, n); };
    MeshData m = make(slices);
    // The outline that matters is one eye's, an oval up to 1.25 times the radius tall.
    AttachLevels(m, {3, eyeRadius, spacing, F(slices), 0}, slices, eyeRadius * 1.25f, make,
                 [](int n) { return std::max(2.0f * PI / static_cast<float>(n), PI / EyeStacks(n)); });
    return m;
}

MeshData MeshFactory::EyesLevel(float eyeRadius, float spacing, int slices) {
    MeshData m;
    m.name = "Eyes";
    const Color dark = Color::FromRgb(0x1F2130), glint = Color::White();
    std::vector<std::pair<std::size_t, glm::vec3>> eyes;
    for (int side = -1; side <= 1; side += 2) {
        const glm::vec3 centre(0.5f * spacing * static_cast<float>(side), 0.0f, 0.0f);
        const std::size_t first = m.vertices.size();
        MeshData eye = SphereLevel(eyeRadius, slices, static_cast<int>(EyeStacks(slices)));
        eye.SetColor(dark);
        // Tall ovals, pressed flat toward the face.
        m.Append(eye, glm::scale(glm::translate(glm::mat4(1.0f), centre), glm::vec3(0.8f, 1.25f, 0.45f)));
        // The glint is a few pixels across at most: coarser than the eye by as much.
        MeshData shine =
            SphereLevel(eyeRadius * 0.3f, std::max(slices * 5 / 8, 4), std::max(slices * 3 / 8, 3));
        shine.SetColor(glint);
        m.Append(shine,
                 glm::translate(glm::mat4(1.0f),
                                centre + glm::vec3(0.25f * eyeRadius, 0.45f * eyeRadius, 0.3f * eyeRadius)));
        eyes.emplace_back(first, centre);
    }
    // One shape for both eyes: each vertex squashes toward the middle line of its own eye.
    BlendShape blink;
    blink.name = "Blink";
    blink.deltas.assign(m.vertices.size(), glm::vec3(0.0f));
    for (std::size_t e = 0; e < eyes.size(); ++e) {
        const std::size_t end = e + 1 < eyes.size() ? eyes[e + 1].first : m.vertices.size();
        for (std::size_t i = eyes[e].first; i < end; ++i)
            blink.deltas[i].y = (eyes[e].second.y - m.vertices[i].position.y) * 0.9f;
    }
    m.blendShapes.push_back(std::move(blink));
    m.MarkChanged();
    return m;
}

}  // namespace eng

// Mesh array helpers: merging parts, painting and the flattening blend shape.
#include "engine/core/render/MeshData.h"

#include <algorithm>
#include <atomic>

#include "engine/core/render/Material.h"

namespace eng {

// Edits mesh arrays, picks the level to draw and frees arrays no longer needed. Appending,
// recolouring and adding a shape end in MarkChanged, which takes a new stamp from one atomic
// counter shared by all meshes. A new stamp also unlinks the coarser copy, so SetCoarser belongs
// after the last edit. Stamps start at 1, so the initial coarserFor of 0 matches none.
std::uint64_t MeshData::NextStamp() {
    static std::atomic<std::uint64_t> counter{0};
    return ++counter;
}

void MeshData::SetCoarser(std::shared_ptr<const MeshData> mesh, float belowPixels) {
    coarser = std::move(mesh);
    coarserBelow = belowPixels;
    coarserFor = version;
}

// With limits of 40 and then 15 pixels, a radius of 20 passes the first, stops at the second and
// draws the middle level.
const MeshData& MeshData::LevelFor(float radiusPixels) const {
    const MeshData* level = this;
    while (const MeshData* next = level->Coarser()) {
        if (radiusPixels >= level->coarserBelow) break;
        level = next;
    }
    return *level;
}

void MeshData::Append(const MeshData& other, const glm::mat4& transform) {
    const std::uint32_t base = static_cast<std::uint32_t>(vertices.size());
    // The inverse transpose keeps normals perpendicular to their surface under uneven scaling,
    // where the plain matrix would tilt them.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    vertices.reserve(vertices.size() + other.vertices.size());
    for (MeshVertex v : other.vertices) {
        v.position = glm::vec3(transform * glm::vec4(v.position, 1.0f));
        const glm::vec3 n = normalMatrix * v.normal;
        const float len = glm::length(n);
        // A zero normal would divide by zero, so it becomes straight up.
        v.normal = len > 0.0f ? n / len : glm::vec3(0, 1, 0);
        vertices.push_back(v);
    }
    indices.reserve(indices.size() + other.indices.size());
    // A mirroring transform turns triangles inside out; flip their winding back.
    const bool mirrored = glm::determinant(glm::mat3(transform)) < 0.0f;
    for (std::size_t i = 0; i + 2 < other.indices.size(); i += 3) {
        indices.push_back(base + other.indices[i]);
        indices.push_back(base + other.indices[mirrored ? i + 2 : i + 1]);
        indices.push_back(base + other.indices[mirrored ? i + 1 : i + 2]);
    }
    // Existing blend shapes must keep one delta per vertex.
    for (BlendShape& shape : blendShapes) shape.deltas.resize(vertices.size(), glm::vec3(0.0f));
    MarkChanged();
}

void MeshData::SetColor(const Color& color) {
    for (MeshVertex& v : vertices) v.color = ToVec4(color);
    MarkChanged();
}

void MeshData::PaintTopAndSides(const Color& top, const Color& side) {
    // For unit normals, 0.7 means within about 45 degrees of straight up.
    for (MeshVertex& v : vertices) v.color = ToVec4(v.normal.y > 0.7f ? top : side);
    MarkChanged();
}

int MeshData::AddFlattenBlendShape(const std::string& shapeName, const glm::vec3& center, float keep,
                                   std::size_t firstVertex, std::size_t vertexCount) {
    BlendShape shape;
    shape.name = shapeName;
    shape.deltas.assign(vertices.size(), glm::vec3(0.0f));
    // Clamping the count first keeps the default SIZE_MAX from overflowing the sum: with 100
    // vertices and a start of 40, the end is min(100, 140) = 100.
    const std::size_t end = std::min(vertices.size(), firstVertex + std::min(vertexCount, vertices.size()));
    for (std::size_t i = firstVertex; i < end; ++i) {
        const float dy = vertices[i].position.y - center.y;
        // With keep 0.1, a vertex 2 above the centre moves by -1.8 and ends 0.2 above it.
        shape.deltas[i] = glm::vec3(0.0f, dy * (keep - 1.0f), 0.0f);
    }
    blendShapes.push_back(std::move(shape));
    MarkChanged();
    return static_cast<int>(blendShapes.size()) - 1;
}

int MeshData::BlendShapeIndex(const std::string& shapeName) const {
    for (std::size_t i = 0; i < blendShapes.size(); ++i)
        if (blendShapes[i].name == shapeName) return static_cast<int>(i);
    return -1;
}

bool MeshData::ReleaseArrays() const {
    if (!releasable.on || Released()) return false;
    // Only an owner holding the mesh as a changeable object can call AllowRelease, so the object itself
    // is not const and may have its arrays freed through a const view.
    auto& self = const_cast<MeshData&>(*this);
    // Bounds and index count must be saved before releasedLife is set, since from then on the
    // getters return the kept values.
    self.keptMin = BoundsMin();
    self.keptMax = BoundsMax();
    self.keptIndexCount = indices.size();
    self.releasedLife = std::make_shared<const char>(0);
    // Swapping with an empty temporary gives the memory back; clear() would keep the capacity.
    std::vector<MeshVertex>().swap(self.vertices);
    std::vector<std::uint32_t>().swap(self.indices);
    for (BlendShape& shape : self.blendShapes) std::vector<glm::vec3>().swap(shape.deltas);
    return true;
}

glm::vec3 MeshData::BoundsMin() const {
    if (Released()) return keptMin;
    if (vertices.empty()) return glm::vec3(0.0f);
    glm::vec3 m = vertices.front().position;
    for (const MeshVertex& v : vertices) m = glm::min(m, v.position);
    return m;
}

glm::vec3 MeshData::BoundsMax() const {
    if (Released()) return keptMax;
    if (vertices.empty()) return glm::vec3(0.0f);
    glm::vec3 m = vertices.front().position;
    for (const MeshVertex& v : vertices) m = glm::max(m, v.position);
    return m;
}

}  // namespace eng

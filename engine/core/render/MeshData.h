// A mesh as plain arrays (positions, normals, uvs, vertex colours, triangles, blend shapes); no GPU state.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/base/Color.h"
#include "engine/core/scene/Math.h"

namespace eng {

struct MeshVertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec2 uv{0.0f};
    glm::vec4 color{1.0f};  // multiplied with the material colour
};

// Per-vertex position offsets reached at weight 100 (weights run 0..100 like the authored face meshes).
struct BlendShape {
    std::string name;
    std::vector<glm::vec3> deltas;
};

// Code that edits the arrays directly calls MarkChanged() afterwards.
class MeshData {
public:
    std::string name;
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;  // triangles, counter-clockwise seen from outside
    std::vector<BlendShape> blendShapes;

    // Appends another mesh moved by `transform`; normals follow the transform's rotation and scale.
    // Blend shapes are not merged (a face mesh keeps its own).
    void Append(const MeshData& other, const glm::mat4& transform = glm::mat4(1.0f));
    // Every vertex takes this colour (generated meshes start white).
    void SetColor(const Color& color);
    // Colours by facing: vertices whose normal points up get `top`, the rest `side`.
    void PaintTopAndSides(const Color& top, const Color& side);
    // Adds a shape that squashes vertices toward the horizontal plane through `center` (y only),
    // keeping `keep` (0..1) of their height at weight 100: a blink for eyes.
    int AddFlattenBlendShape(const std::string& shapeName, const glm::vec3& center, float keep,
                             std::size_t firstVertex = 0, std::size_t vertexCount = SIZE_MAX);
    int BlendShapeIndex(const std::string& shapeName) const;

    // Axis-aligned bounds of the positions (zero box when empty).
    glm::vec3 BoundsMin() const;
    glm::vec3 BoundsMax() const;

    // A coarser copy to draw while the mesh's bounding sphere covers fewer than `belowPixels` pixels of
    // radius on screen; it may have a coarser copy of its own. Any later change to this mesh leaves the
    // copy unused, since it no longer matches.
    void SetCoarser(std::shared_ptr<const MeshData> mesh, float belowPixels);
    // The level to draw at a bounding radius of `radiusPixels` on screen: this mesh or a coarser copy.
    const MeshData& LevelFor(float radiusPixels) const;
    const MeshData* Coarser() const { return coarserFor == version ? coarser.get() : nullptr; }
    float CoarserBelowPixels() const { return coarserBelow; }

    // A stamp unique across all meshes, renewed by every change, so a GPU copy knows when to upload
    // again (a copy keeps the stamp: same stamp, same content).
    std::uint64_t Version() const { return version; }
    void MarkChanged() { version = NextStamp(); }

    // The owner's promise that nothing reads or changes the arrays once the mesh is made: the window then
    // frees them when their GPU copy exists (ReleaseArrays), which it keeps for as long as the mesh lives.
    // Headless nothing is uploaded, so nothing is freed.
    // A copy is the copier's own and starts without the promise.
    void AllowRelease() { releasable.on = true; }
    bool Releasable() const { return releasable.on; }
    // Frees the vertices, indices and blend-shape deltas of a releasable mesh (false for any other);
    // the bounds, the index count, the shapes' names and the stamp stay, so culling, the choice of level
    // and the GPU copy go on as before.
    bool ReleaseArrays() const;
    bool Released() const { return releasedLife != nullptr; }
    // Expires when a released mesh is destroyed: its GPU copy can go then.
    std::weak_ptr<const void> Lifetime() const { return releasedLife; }
    // The triangles' index count, also after a release.
    std::size_t IndexCount() const { return Released() ? keptIndexCount : indices.size(); }

private:
    static std::uint64_t NextStamp();
    std::uint64_t version = NextStamp();
    struct OwnFlag {
        bool on = false;
        OwnFlag() = default;
        OwnFlag(const OwnFlag&) {}
        OwnFlag& operator=(const OwnFlag&) {
            on = false;
            return *this;
        }
    };
    OwnFlag releasable;
    std::shared_ptr<const void> releasedLife;
    std::size_t keptIndexCount = 0;
    glm::vec3 keptMin{0.0f}, keptMax{0.0f};
    std::shared_ptr<const MeshData> coarser;
    float coarserBelow = 0.0f;
    std::uint64_t coarserFor = 0;
};

}  // namespace eng

// Copies of one mesh placed many times alike (the field's tiles), moved into the world and drawn as one.
#pragma once
#include <epoxy/gl.h>

#include <cstddef>
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/render/MeshData.h"

namespace eng {

// A software rasteriser pays a fixed price on the game thread for every draw call, and again for every
// instance of an instanced one, so a hundred tiles cost far more as a hundred draws than their few
// triangles do. Their vertices are placed in the world here, a few thousand a frame, and drawn in one go.
class MergedMeshes {
public:
    // A stretch of the merged indices: what one group of placed meshes draws.
    struct Range {
        std::size_t firstIndex = 0, indexCount = 0;
    };

    MergedMeshes() = default;
    ~MergedMeshes();
    MergedMeshes(const MergedMeshes&) = delete;
    MergedMeshes& operator=(const MergedMeshes&) = delete;

    void Clear();
    // Opens a group; the meshes appended until the next one are drawn together.
    void BeginGroup();
    // Appends `mesh` (blend shapes left out) moved by `model` to the open group.
    void Append(const MeshData& mesh, const glm::mat4& model);
    // The range of the group opened last.
    Range LastGroup() const { return {groupStart, indices.size() - groupStart}; }
    bool Empty() const { return indices.empty(); }
    // Sends what was appended to the GPU (needs the GL context).
    void Upload();
    // Draws a range of what was uploaded, with the mesh shaders' attribute layout.
    void Draw(const Range& range) const;

private:
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::size_t groupStart = 0;
    GLuint vao = 0, vbo = 0, ibo = 0;
    std::size_t vertexCapacity = 0, indexCapacity = 0;
};

}  // namespace eng

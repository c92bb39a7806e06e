// A mesh's vertex and index buffers on the GPU, with up to two blend shapes as extra attributes.
#pragma once
#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/core/render/MeshData.h"

namespace eng {

// Attribute slots shared by the mesh shaders.
enum GpuMeshAttribute : GLuint {
    ATTRIB_POSITION = 0,
    ATTRIB_NORMAL = 1,
    ATTRIB_UV = 2,
    ATTRIB_COLOR = 3,
    ATTRIB_SHAPE0 = 4,
    ATTRIB_SHAPE1 = 5,
};

class GpuMesh {
public:
    static constexpr int MAX_BLEND_SHAPES = 2;

    GpuMesh() = default;
    ~GpuMesh();
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;
    GpuMesh(GpuMesh&& other) noexcept;
    GpuMesh& operator=(GpuMesh&& other) noexcept;

    void Upload(const MeshData& mesh);
    void Draw() const;
    std::uint64_t Version() const { return version; }
    int BlendShapeCount() const { return shapeCount; }
    GLsizei IndexCount() const { return indexCount; }
    // A sphere around every position the mesh can take (blend shapes at full weight included), in mesh
    // space: what is outside the view is not drawn.
    const glm::vec3& BoundsCenter() const { return boundsCenter; }
    float BoundsRadius() const { return boundsRadius; }

private:
    void Release();
    GLuint vao = 0, vbo = 0, shapeVbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    GLenum indexType = GL_UNSIGNED_INT;
    int shapeCount = 0;
    std::uint64_t version = 0;
    glm::vec3 boundsCenter{0.0f};
    float boundsRadius = 0.0f;
};

// GPU copies of the meshes drawn, uploaded on first use and again when a mesh changes; copies of meshes
// not drawn for a while are freed, so a destroyed mesh's buffers go too. A releasable mesh's arrays are
// freed once its copy is made, and that copy then stays until the mesh is destroyed.
class MeshCache {
public:
    const GpuMesh& Get(const MeshData& mesh, std::int64_t frame);
    // Frees copies unused for `idleFrames` frames, and those of released meshes that are gone.
    void Collect(std::int64_t frame, std::int64_t idleFrames = 120);
    std::size_t Size() const { return entries.size(); }
    void Clear() { entries.clear(); }

private:
    struct Entry {
        GpuMesh gpu;
        std::int64_t lastUsed = 0;
        bool keptWhileAlive = false;  // the mesh's arrays are freed: no idle limit, only its lifetime
        bool warned = false;
        std::weak_ptr<const void> life;
    };
    std::unordered_map<const MeshData*, Entry> entries;
};

}  // namespace eng

// Per-instance placements of meshes drawn many times alike (the field's tiles), for one instanced draw each.
#pragma once
#include <epoxy/gl.h>

#include <cstddef>
#include <glm/glm.hpp>
#include <vector>

namespace eng {

// Attribute slots of an instance, after the mesh's own (see GpuMeshAttribute): the model matrix takes
// four, its normal matrix three.
enum MeshInstanceAttribute : GLuint {
    ATTRIB_INSTANCE_MODEL = 6,
    ATTRIB_INSTANCE_NORMAL = 10,
};

// A software rasteriser pays a fixed price for every draw call on the thread that makes it, so a hundred
// tiles cost more as a hundred draws than the few triangles each has. Placements are queued in drawing
// order; consecutive ones that may share a draw form a run.
class MeshInstanceBuffer {
public:
    struct Run {
        std::size_t first = 0, count = 0;  // into the queued placements
    };

    MeshInstanceBuffer() = default;
    ~MeshInstanceBuffer();
    MeshInstanceBuffer(const MeshInstanceBuffer&) = delete;
    MeshInstanceBuffer& operator=(const MeshInstanceBuffer&) = delete;

    void Clear();
    // Queues a placement; it joins the run before it when `joinsPrevious`.
    void Add(const glm::mat4& model, bool joinsPrevious);
    const std::vector<Run>& Runs() const { return runs; }
    // Sends the queued placements to the GPU when any run has more than one (needs the GL context).
    void Upload();
    // With a mesh's vertex array bound: points the instance attributes at `run`'s placements.
    void Bind(const Run& run) const;
    // Turns the instance attributes of the bound vertex array off again.
    static void Unbind();

private:
    struct Instance {
        glm::mat4 model;
        glm::mat3 normalMatrix;
    };
    std::vector<Instance> instances;
    std::vector<Run> runs;
    GLuint buffer = 0;
    std::size_t capacity = 0;
};

}  // namespace eng

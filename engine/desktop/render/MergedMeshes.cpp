// Places mesh vertices in the world on the CPU and streams them to one vertex and index buffer a frame.
#include "engine/desktop/render/MergedMeshes.h"

#include <algorithm>

#include "engine/desktop/render/GpuMesh.h"

namespace eng {

// Gathers many placed meshes into one vertex and one index list, already in world space, so that a
// whole group takes a single draw call. A frame runs Clear, then BeginGroup and Append for each
// group, with LastGroup read before the next group opens, then Upload and a Draw for each kept
// range. Ranges are positions in the index list, so they hold only until the lists are cleared and
// filled anew. The GL buffers outlive Clear and are reused.
MergedMeshes::~MergedMeshes() {
    if (vao) glDeleteVertexArrays(1, &vao);
    if (vbo) glDeleteBuffers(1, &vbo);
    if (ibo) glDeleteBuffers(1, &ibo);
}

// The vectors keep their capacity, so refilling them to a similar size allocates nothing.
void MergedMeshes::Clear() {
    vertices.clear();
    indices.clear();
    groupStart = 0;
}

void MergedMeshes::BeginGroup() { groupStart = indices.size(); }

void MergedMeshes::Append(const MeshData& mesh, const glm::mat4& model) {
    // The inverse transpose keeps normals perpendicular to their surface under uneven scaling, but
    // not at unit length. It needs a model matrix that can be inverted; a zero scale on an axis
    // cannot.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
    const auto base = static_cast<std::uint32_t>(vertices.size());
    for (const MeshVertex& v : mesh.vertices) {
        MeshVertex placed = v;
        placed.position = glm::vec3(model * glm::vec4(v.position, 1.0f));
        placed.normal = normalMatrix * v.normal;
        vertices.push_back(placed);
    }
    // Indices are shifted past the vertices already present: with 24 of them, the mesh's index 3
    // becomes 27.
    for (const std::uint32_t index : mesh.indices) indices.push_back(base + index);
}

void MergedMeshes::Upload() {
    if (indices.empty()) return;
    if (vao == 0) {
        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &vbo);
        glGenBuffers(1, &ibo);
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
        const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
        const struct {
            GLuint slot;
            GLint size;
            std::size_t offset;
        } attributes[] = {{ATTRIB_POSITION, 3, offsetof(MeshVertex, position)},
                          {ATTRIB_NORMAL, 3, offsetof(MeshVertex, normal)},
                          {ATTRIB_UV, 2, offsetof(MeshVertex, uv)},
                          {ATTRIB_COLOR, 4, offsetof(MeshVertex, color)}};
        for (const auto& a : attributes) {
            glEnableVertexAttribArray(a.slot);
            glVertexAttribPointer(a.slot, a.size, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<void*>(a.offset));
        }
    } else {
        // The vertex array remembers its index buffer but not the GL_ARRAY_BUFFER binding, so the
        // vertex buffer is bound again for the writes below.
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
    }
    // The buffers keep the largest size a frame needed, so a steady scene streams without reallocating.
    if (vertices.size() > vertexCapacity) {
        // Takes the vector's reserved size rather than its current one: with 3000 vertices in room
        // for 4096, the buffer is not reallocated until a frame passes 4096.
        vertexCapacity = std::max(vertices.capacity(), vertices.size());
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCapacity * sizeof(MeshVertex)), nullptr,
                     GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)),
                    vertices.data());
    if (indices.size() > indexCapacity) {
        indexCapacity = std::max(indices.capacity(), indices.size());
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexCapacity * sizeof(std::uint32_t)),
                     nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0,
                    static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data());
    glBindVertexArray(0);
}

void MergedMeshes::Draw(const Range& range) const {
    // Also covers a Draw before the first Upload that had anything to send.
    if (range.indexCount == 0 || vao == 0) return;
    glBindVertexArray(vao);
    // Merged meshes carry no blend shapes: their offsets stay at rest.
    glVertexAttrib3f(ATTRIB_SHAPE0, 0.0f, 0.0f, 0.0f);
    glVertexAttrib3f(ATTRIB_SHAPE1, 0.0f, 0.0f, 0.0f);
    // The last argument is an offset in bytes, not indices: a range starting at index 36 begins
    // 144 bytes in.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(range.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(range.firstIndex * sizeof(std::uint32_t)));
}

}  // namespace eng

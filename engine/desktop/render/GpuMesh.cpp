// Uploads mesh arrays into interleaved GL buffers.
#include "engine/desktop/render/GpuMesh.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/base/Log.h"

namespace eng {

// Copies mesh arrays into GL buffers, draws them, and caches the copies by the address of their
// mesh. MeshCache::Get compares the version stored by the last Upload with the mesh's own and
// uploads again when they differ. Collect later erases entries, whose destructors free the
// buffers. Each GpuMesh owns its GL names alone, so a move empties the source. Uploads, draws and
// the release of buffers need the GL context current.
GpuMesh::~GpuMesh() { Release(); }

// The members' default values make this an empty mesh first, so the Release inside the assignment
// finds nothing to delete.
GpuMesh::GpuMesh(GpuMesh&& other) noexcept { *this = std::move(other); }

GpuMesh& GpuMesh::operator=(GpuMesh&& other) noexcept {
    if (this != &other) {
        Release();
        // Zeroing the source's names keeps its destructor from deleting buffers that now belong
        // here; its zero index count makes its Draw do nothing.
        vao = std::exchange(other.vao, 0);
        vbo = std::exchange(other.vbo, 0);
        shapeVbo = std::exchange(other.shapeVbo, 0);
        ibo = std::exchange(other.ibo, 0);
        indexCount = std::exchange(other.indexCount, 0);
        indexType = other.indexType;
        shapeCount = std::exchange(other.shapeCount, 0);
        version = std::exchange(other.version, 0);
        boundsCenter = other.boundsCenter;
        boundsRadius = other.boundsRadius;
    }
    return *this;
}

void GpuMesh::Release() {
    if (vao) glDeleteVertexArrays(1, &vao);
    if (vbo) glDeleteBuffers(1, &vbo);
    if (shapeVbo) glDeleteBuffers(1, &shapeVbo);
    if (ibo) glDeleteBuffers(1, &ibo);
    vao = vbo = shapeVbo = ibo = 0;
}

// Can be called again on the same object: the GL names are made once and only their contents and
// layout are replaced.
void GpuMesh::Upload(const MeshData& mesh) {
    if (vao == 0) {
        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &vbo);
        glGenBuffers(1, &ibo);
    }
    // Bound first because the vertex array records the attribute pointers and the index buffer
    // binding set below, which is all Draw has to bind later.
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)),
                 mesh.vertices.data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
    glEnableVertexAttribArray(ATTRIB_POSITION);
    glVertexAttribPointer(ATTRIB_POSITION, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(ATTRIB_NORMAL);
    glVertexAttribPointer(ATTRIB_NORMAL, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(ATTRIB_UV);
    glVertexAttribPointer(ATTRIB_UV, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
    glEnableVertexAttribArray(ATTRIB_COLOR);
    glVertexAttribPointer(ATTRIB_COLOR, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, color)));

    // Shapes past the second are not uploaded, though they still count towards the bounds below.
    shapeCount = std::min(static_cast<int>(mesh.blendShapes.size()), MAX_BLEND_SHAPES);
    if (shapeCount > 0) {
        // Two deltas per vertex, the second zero when the mesh has only one shape.
        std::vector<glm::vec3> deltas(mesh.vertices.size() * 2, glm::vec3(0.0f));
        for (int s = 0; s < shapeCount; ++s) {
            const auto& shape = mesh.blendShapes[static_cast<std::size_t>(s)].deltas;
            // The two shapes are interleaved per vertex: shape 1 of vertex 5 lands in deltas[11].
            // A shape with fewer deltas than the mesh has vertices leaves the rest at zero.
            for (std::size_t i = 0; i < mesh.vertices.size() && i < shape.size(); ++i)
                deltas[i * 2 + static_cast<std::size_t>(s)] = shape[i];
        }
        if (shapeVbo == 0) glGenBuffers(1, &shapeVbo);
        glBindBuffer(GL_ARRAY_BUFFER, shapeVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(deltas.size() * sizeof(glm::vec3)),
                     deltas.data(), GL_STATIC_DRAW);
        const auto shapeStride = static_cast<GLsizei>(2 * sizeof(glm::vec3));
        glEnableVertexAttribArray(ATTRIB_SHAPE0);
        glVertexAttribPointer(ATTRIB_SHAPE0, 3, GL_FLOAT, GL_FALSE, shapeStride, nullptr);
        glEnableVertexAttribArray(ATTRIB_SHAPE1);
        glVertexAttribPointer(ATTRIB_SHAPE1, 3, GL_FLOAT, GL_FALSE, shapeStride,
                              reinterpret_cast<void*>(sizeof(glm::vec3)));
    } else {
        // Disabled arrays read the current generic value, which stays zero.
        glDisableVertexAttribArray(ATTRIB_SHAPE0);
        glDisableVertexAttribArray(ATTRIB_SHAPE1);
        glVertexAttrib3f(ATTRIB_SHAPE0, 0.0f, 0.0f, 0.0f);
        glVertexAttrib3f(ATTRIB_SHAPE1, 0.0f, 0.0f, 0.0f);
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    // Sixteen-bit indices where they reach every vertex: on a software rasteriser the buffer is ordinary
    // memory of the process, and a mesh's indices take more of it than its vertices.
    if (mesh.vertices.size() <= 65536) {
        // With 65536 vertices the highest index is 65535, the largest a 16-bit value holds; one
        // vertex more needs the wide branch. The indexType set with each branch must match the
        // buffer, since Draw passes it on.
        std::vector<std::uint16_t> narrow(mesh.indices.begin(), mesh.indices.end());
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(narrow.size() * sizeof(std::uint16_t)),
                     narrow.data(), GL_STATIC_DRAW);
        indexType = GL_UNSIGNED_SHORT;
    } else {
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
                     mesh.indices.data(), GL_STATIC_DRAW);
        indexType = GL_UNSIGNED_INT;
    }
    // Unbound so that a later index buffer binding elsewhere does not change this vertex array.
    glBindVertexArray(0);
    indexCount = static_cast<GLsizei>(mesh.indices.size());
    version = mesh.Version();
    // Centre of the box, radius to the farthest vertex with the largest offset any shape gives it.
    boundsCenter = (mesh.BoundsMin() + mesh.BoundsMax()) * 0.5f;
    float radius = 0.0f;
    for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
        float reach = 0.0f;
        // Adds up the lengths of all the shapes' offsets, which bounds the movement whatever their
        // directions, for weights from 0 to 1. A vertex 3 units from the centre with offsets of
        // 0.5 and 0.2 gives a radius of 3.7.
        for (const BlendShape& shape : mesh.blendShapes)
            if (i < shape.deltas.size()) reach += glm::length(shape.deltas[i]);
        radius = std::max(radius, glm::length(mesh.vertices[i].position - boundsCenter) + reach);
    }
    boundsRadius = radius;
}

void GpuMesh::Draw() const {
    if (indexCount == 0) return;
    glBindVertexArray(vao);
    glDrawElements(GL_TRIANGLES, indexCount, indexType, nullptr);
}

// The returned reference stays valid while other meshes are added, as unordered_map does not move
// its elements, but not after Collect or Clear removes the entry.
const GpuMesh& MeshCache::Get(const MeshData& mesh, std::int64_t frame) {
    Entry& entry = entries[&mesh];
    if (entry.gpu.Version() != mesh.Version()) {
        // The lifetime noted for the previous contents no longer applies; it is set again below
        // only if this upload frees the arrays.
        entry.keptWhileAlive = false;
        entry.life.reset();
        if (mesh.Released()) {
            // A copy of a freed mesh has nothing left to upload: it draws nothing rather than whatever
            // this slot held before.
            if (!entry.warned)
                Log::Error("mesh \"" + mesh.name + "\" was copied after its arrays were freed");
            entry.warned = true;
            // The empty mesh has version 0, so a mesh with any other version comes back through
            // this branch on each call; the warned flag keeps the error to one log line.
            entry.gpu = GpuMesh();
        } else {
            // Must come before ReleaseArrays, since the upload and its bounds read the arrays.
            entry.gpu.Upload(mesh);
            // Freed arrays cannot be uploaded again, so the copy now stays until the mesh is gone.
            if (mesh.ReleaseArrays()) {
                entry.keptWhileAlive = true;
                entry.life = mesh.Lifetime();
            }
        }
    }
    entry.lastUsed = frame;
    return entry.gpu;
}

void MeshCache::Collect(std::int64_t frame, std::int64_t idleFrames) {
    for (auto it = entries.begin(); it != entries.end();) {
        const Entry& e = it->second;
        // With the default limit of 120, at frame 200 a copy last used at frame 80 stays and one
        // last used at 79 goes. Entries whose mesh arrays were freed ignore idle time and go once
        // the mesh's lifetime has expired.
        if (e.keptWhileAlive ? e.life.expired() : frame - e.lastUsed > idleFrames) {
            it = entries.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace eng

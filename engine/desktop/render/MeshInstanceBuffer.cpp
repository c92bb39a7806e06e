// Queues mesh placements in runs and hands them to instanced draws as per-instance attributes.
#include "engine/desktop/render/MeshInstanceBuffer.h"

#include <algorithm>

namespace eng {

// Collects model matrices with their normal matrices and groups neighbours into runs, each meant
// for one instanced draw. Add fills the list, Upload sends it whole, and Bind and Unbind go around
// the draw of a run while the mesh's vertex array is bound. Clear starts a new list but keeps the
// GL buffer and its capacity.
MeshInstanceBuffer::~MeshInstanceBuffer() {
    if (buffer) glDeleteBuffers(1, &buffer);
}

void MeshInstanceBuffer::Clear() {
    instances.clear();
    runs.clear();
}

void MeshInstanceBuffer::Add(const glm::mat4& model, bool joinsPrevious) {
    if (joinsPrevious && !runs.empty()) {
        ++runs.back().count;
    } else {
        // The placement is pushed only afterwards, so the current size is its index. Adding with
        // false, true, false gives the runs {0, 2} and {2, 1}.
        runs.push_back({instances.size(), 1});
    }
    instances.push_back({model, glm::transpose(glm::inverse(glm::mat3(model)))});
}

void MeshInstanceBuffer::Upload() {
    // Runs of one placement alone send nothing, so Bind must not be relied on for them after this
    // return.
    if (std::none_of(runs.begin(), runs.end(), [](const Run& r) { return r.count > 1; })) return;
    if (buffer == 0) glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    if (instances.size() > capacity) {
        capacity = std::max(instances.capacity(), instances.size());
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity * sizeof(Instance)), nullptr,
                     GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(instances.size() * sizeof(Instance)),
                    instances.data());
}

void MeshInstanceBuffer::Bind(const Run& run) const {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    const auto stride = static_cast<GLsizei>(sizeof(Instance));
    // GL 3.3 has no base instance: a run starts where its attributes point.
    const std::size_t base = run.first * sizeof(Instance);
    for (GLuint column = 0; column < 4; ++column) {
        const GLuint slot = ATTRIB_INSTANCE_MODEL + column;
        glEnableVertexAttribArray(slot);
        // With packed floats an Instance is 100 bytes: for a run starting at 3, model column 1
        // lies at byte 300 + 16 = 316.
        glVertexAttribPointer(
            slot, 4, GL_FLOAT, GL_FALSE, stride,
            reinterpret_cast<void*>(base + offsetof(Instance, model) + column * sizeof(glm::vec4)));
        // Divisor 1 moves the attribute on once per instance instead of once per vertex.
        glVertexAttribDivisor(slot, 1);
    }
    for (GLuint column = 0; column < 3; ++column) {
        const GLuint slot = ATTRIB_INSTANCE_NORMAL + column;
        glEnableVertexAttribArray(slot);
        glVertexAttribPointer(
            slot, 3, GL_FLOAT, GL_FALSE, stride,
            reinterpret_cast<void*>(base + offsetof(Instance, normalMatrix) + column * sizeof(glm::vec3)));
        glVertexAttribDivisor(slot, 1);
    }
}

// Divisors and enabled slots are stored in the mesh's vertex array, so left on they would carry
// over into its later plain draws. The loop covers slots 6 to 12.
void MeshInstanceBuffer::Unbind() {
    for (GLuint slot = ATTRIB_INSTANCE_MODEL; slot < ATTRIB_INSTANCE_NORMAL + 3; ++slot) {
        glVertexAttribDivisor(slot, 0);
        glDisableVertexAttribArray(slot);
    }
}

}  // namespace eng

// Quad batching for the UI pass; the vertex store keeps its capacity between frames.
#include "engine/desktop/ui/UiBatch.h"

#include <algorithm>
#include <cmath>

#include "engine/desktop/render/Shaders.h"

namespace eng {
namespace {
// Collects quads as vertices on the CPU and draws them in the order they were added, with one draw
// call for each run sharing program, texture and clip. Begin clears the state, SetTexture and
// SetClip affect only quads added afterwards, and Flush uploads and draws what is queued. Flush
// may run several times between Begin and End, for instance when the text atlas changes, and
// leaves the current texture and clip in force. The vertex and index buffers grow together, so the
// indices cover every quad the vertex buffer can hold.
constexpr std::size_t INITIAL_QUADS = 4096;

// Index buffer for `quads` quads: two triangles each.
void FillIndices(GLuint ibo, std::size_t quads) {
    std::vector<std::uint32_t> indices(quads * 6);
    for (std::size_t q = 0; q < quads; ++q) {
        const auto b = static_cast<std::uint32_t>(q * 4);
        const std::uint32_t quad[6] = {b, b + 1, b + 2, b, b + 2, b + 3};
        for (int i = 0; i < 6; ++i) indices[q * 6 + static_cast<std::size_t>(i)] = quad[i];
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
}
}  // namespace

UiBatch::~UiBatch() {
    if (vao) glDeleteVertexArrays(1, &vao);
    if (vbo) glDeleteBuffers(1, &vbo);
    if (ibo) glDeleteBuffers(1, &ibo);
}

// The result indexes programs and equals the GROUP value that Init compiles into the shader, so
// the two must change together. Kinds not listed go to program 1.
int UiBatch::ProgramOf(UiShape shape) {
    switch (shape) {
        case UiShape::Glyph:
        case UiShape::OutlineGlyph:
        case UiShape::Picture:
            return 0;
        case UiShape::Coin:
        case UiShape::Arrow:
        case UiShape::Star:
            return 2;
        default:
            return 1;
    }
}

bool UiBatch::Init(std::string& error) {
    for (int p = 0; p < PROGRAM_COUNT; ++p) {
        const std::string fragment =
            shaders::Specialise(shaders::UI_FRAGMENT, "#define GROUP " + std::to_string(p) + "\n");
        if (!programs[p].Build("ui", shaders::UI_VERTEX, fragment.c_str(), error)) return false;
        uTargetSize[p] = programs[p].Uniform("uTargetSize");
        uAtlas[p] = programs[p].Uniform("uAtlas");
    }
    runs.reserve(256);
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glGenBuffers(1, &ibo);
    // The attribute layout and the index buffer binding below are stored in this vertex array, so
    // Flush only has to bind it again.
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    const struct {
        GLuint slot;
        GLint size;
        std::size_t offset;
    } attributes[] = {{0, 2, offsetof(Vertex, position)},    {1, 2, offsetof(Vertex, uv)},
                      {2, 4, offsetof(Vertex, color)},       {3, 4, offsetof(Vertex, shape)},
                      {4, 4, offsetof(Vertex, localBorder)}, {5, 4, offsetof(Vertex, borderColor)}};
    for (const auto& a : attributes) {
        glEnableVertexAttribArray(a.slot);
        glVertexAttribPointer(a.slot, a.size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(a.offset));
    }
    gpuQuadCapacity = INITIAL_QUADS;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(gpuQuadCapacity * 4 * sizeof(Vertex)), nullptr,
                 GL_STREAM_DRAW);
    FillIndices(ibo, gpuQuadCapacity);
    glBindVertexArray(0);
    vertices.reserve(gpuQuadCapacity * 4);
    return true;
}

// Quads still queued from an earlier frame are dropped, not drawn. The callback is held back until
// the first Flush.
void UiBatch::Begin(int width, int height, std::function<void()> before) {
    targetWidth = width;
    targetHeight = height;
    vertices.clear();
    runs.clear();
    drawCalls = 0;
    texture = 0;
    clip = Clip{};
    beforeDrawing = std::move(before);
}

void UiBatch::SetTexture(GLuint newTexture) { texture = newTexture; }

// Expands one quad to four vertices in the order FillIndices expects: lower left, lower right,
// upper right, upper left.
void UiBatch::Add(const UiQuad& q) {
    const float c = std::cos(q.rotation), s = std::sin(q.rotation);
    const glm::vec2 ax(c, s), ay(-s, c);
    // The half size stored here is without the padding, so the shader still gets the shape's true
    // edge.
    const glm::vec4 shape(static_cast<float>(q.shape), q.halfSize.x, q.halfSize.y, q.radius);
    const bool glyph =
        q.shape == UiShape::Glyph || q.shape == UiShape::OutlineGlyph || q.shape == UiShape::Picture;
    // Shapes get a pixel of room so their antialiased edge is not cut off by the quad.
    const float pad = glyph ? 0.0f : 1.0f;
    const glm::vec2 h = q.halfSize + glm::vec2(pad);
    const glm::vec2 corners[4] = {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
    const glm::vec2 uvs[4] = {{q.uv.x, q.uv.y}, {q.uv.z, q.uv.y}, {q.uv.z, q.uv.w}, {q.uv.x, q.uv.w}};
    const glm::vec2 fills[4] = {
        {q.uv2.x, q.uv2.y}, {q.uv2.z, q.uv2.y}, {q.uv2.z, q.uv2.w}, {q.uv2.x, q.uv2.w}};
    const bool outline = q.shape == UiShape::OutlineGlyph;
    const int program = ProgramOf(q.shape);
    // Only the textured build samples; the others draw alike whatever is bound.
    const GLuint sampled = program == 0 ? texture : 0;
    // Only the last run can be extended. Quads blend over each other, so they are never sorted:
    // glyph, box, glyph makes three runs even when both glyphs share a texture.
    if (runs.empty() || runs.back().program != program || runs.back().texture != sampled ||
        !(runs.back().clip == clip)) {
        runs.push_back({program, sampled, clip, vertices.size() / 4, 1});
    } else {
        ++runs.back().quadCount;
    }
    for (int i = 0; i < 4; ++i) {
        const glm::vec2 local = corners[i];
        // An outline glyph carries its fill's uv and alpha where shapes carry their local point and border.
        const glm::vec4 extra =
            outline ? glm::vec4(fills[i], q.fillAlpha, 0.0f) : glm::vec4(local, q.borderWidth, q.softness);
        vertices.push_back(
            {q.center + ax * local.x + ay * local.y, uvs[i], q.color, shape, extra, q.borderColor});
    }
}

void UiBatch::Flush() {
    if (beforeDrawing) {
        // The callback is taken out before it is called, so it runs once per Begin, and it runs
        // even when no quads are queued. It comes before the GL state below, which it may change.
        const std::function<void()> before = std::move(beforeDrawing);
        beforeDrawing = nullptr;
        before();
    }
    if (vertices.empty()) return;
    const std::size_t quads = vertices.size() / 4;
    glViewport(0, 0, targetWidth, targetHeight);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    if (quads > gpuQuadCapacity) {
        // Rare growth when a screen holds more quads than ever before.
        while (gpuQuadCapacity < quads) gpuQuadCapacity *= 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(gpuQuadCapacity * 4 * sizeof(Vertex)), nullptr,
                     GL_STREAM_DRAW);
        FillIndices(ibo, gpuQuadCapacity);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)),
                    vertices.data());
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so the target's coverage stays right: half-transparent over opaque
    // gives 0.5 + 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    int program = -1;
    GLuint bound = 0;
    Clip applied;
    // Matches the default Clip in applied, so the first run changes the scissor state only if its
    // clip differs.
    glDisable(GL_SCISSOR_TEST);
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const Run& run = runs[i];
        if (run.program == 0 && run.texture != bound) {
            bound = run.texture;
            glBindTexture(GL_TEXTURE_2D, bound);
        }
        if (!(run.clip == applied)) {
            if (!run.clip.on) {
                glDisable(GL_SCISSOR_TEST);
            } else {
                glEnable(GL_SCISSOR_TEST);
                glScissor(run.clip.x, run.clip.y, run.clip.width, run.clip.height);
            }
            applied = run.clip;
        }
        if (run.program != program) {
            program = run.program;
            const auto p = static_cast<std::size_t>(program);
            programs[p].Use();
            glUniform2f(uTargetSize[p], static_cast<float>(targetWidth), static_cast<float>(targetHeight));
            glUniform1i(uAtlas[p], 0);
        }
        // The offset is in bytes: a run starting at quad 10 begins at 10 * 6 * 4 = 240.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.quadCount * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(run.firstQuad * 6 * sizeof(std::uint32_t)));
        ++drawCalls;
    }
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    // Emptied after drawing so that a later Flush in the same frame does not draw these quads
    // twice.
    vertices.clear();
    runs.clear();
}

// Rounds outward so partly covered pixels stay visible: x = 10.4 and width 20.2 give left 10 and
// right 31, so 21 pixels. A negative size becomes 0, which glScissor accepts.
void UiBatch::SetClip(float x, float y, float width, float height) {
    const auto px = static_cast<GLint>(std::floor(x)), py = static_cast<GLint>(std::floor(y));
    clip.on = true;
    clip.x = px;
    clip.y = py;
    clip.width = static_cast<GLsizei>(std::max(0.0f, std::ceil(x + width) - static_cast<float>(px)));
    clip.height = static_cast<GLsizei>(std::max(0.0f, std::ceil(y + height) - static_cast<float>(py)));
}

void UiBatch::ClearClip() { clip = Clip{}; }

void UiBatch::End() {
    Flush();
    ClearClip();
    glDisable(GL_BLEND);
}

}  // namespace eng

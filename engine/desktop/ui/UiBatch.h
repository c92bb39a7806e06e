// Batches the user interface's quads (procedural shapes and glyphs) into as few draw calls as possible.
#pragma once
#include <epoxy/gl.h>

#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/desktop/render/GlProgram.h"

namespace eng {

// The shapes the UI shader draws by signed distance; Glyph samples the text atlas.
// Gradient runs from borderColor at the bottom to color at the top (the sky behind the boot screen).
// OutlineGlyph is a glyph's outline that leaves room for its own fill (uv2, clamped to the borderColor
// rectangle), so faded outlined text composes as if it were one opaque layer.
enum class UiShape {
    Glyph = 0,
    Rect = 1,
    RoundedPanel = 2,
    Circle = 3,
    Coin = 4,
    Arrow = 5,
    Star = 6,
    Ring = 7,
    SoftShadow = 8,
    Gradient = 9,
    OutlineGlyph = 10,
    Picture = 11  // samples the bound texture's RGBA (a movie frame), tinted by color
};

// One quad in target pixels (origin bottom-left).
struct UiQuad {
    glm::vec2 center{0.0f};
    glm::vec2 halfSize{0.0f};
    float rotation = 0.0f;  // radians, counter-clockwise about the centre
    glm::vec4 color{1.0f};
    UiShape shape = UiShape::Rect;
    float radius = 0.0f;       // corner radius (panel, shadow) or line width (ring), pixels
    float borderWidth = 0.0f;  // inner outline, pixels
    float softness = 0.0f;     // blur of a soft shadow, pixels
    glm::vec4 borderColor{0.0f};
    glm::vec4 uv{0.0f};      // glyphs: u0, v0 (bottom-left) and u1, v1 (top-right) in the atlas
    glm::vec4 uv2{0.0f};     // outline glyphs: where their fill lies, as uv of the same corners
    float fillAlpha = 1.0f;  // outline glyphs: the alpha the fill will be drawn with
};

class UiBatch {
public:
    ~UiBatch();
    bool Init(std::string& error);
    // Starts a frame drawing into a target of this size (pixels). Quads are only queued until Flush or End;
    // `beforeDrawing` (when given) runs right before the first of them is drawn, so what goes under the
    // interface can be drawn after the interface is laid out.
    void Begin(int targetWidth, int targetHeight, std::function<void()> beforeDrawing = nullptr);
    // The texture the quads that follow sample.
    void SetTexture(GLuint texture);
    void Add(const UiQuad& quad);
    // Limits what follows to a rectangle of target pixels (origin bottom-left); ClearClip draws everywhere.
    void SetClip(float x, float y, float width, float height);
    void ClearClip();
    // Draws what is queued; call before the contents of a texture queued quads sample change.
    void Flush();
    void End();
    std::size_t DrawCallsThisFrame() const { return drawCalls; }

private:
    struct Vertex {
        glm::vec2 position;
        glm::vec2 uv;
        glm::vec4 color;
        glm::vec4 shape;        // kind, half width, half height, radius
        glm::vec4 localBorder;  // local x, local y, border width, softness
        glm::vec4 borderColor;
    };
    // The UI shader in three builds (textured kinds, plain shapes, drawn figures); a run is a stretch of
    // queued quads drawn by one of them with one texture and one clip.
    static constexpr int PROGRAM_COUNT = 3;
    struct Clip {
        bool on = false;
        GLint x = 0, y = 0;
        GLsizei width = 0, height = 0;
        bool operator==(const Clip&) const = default;
    };
    struct Run {
        int program;
        GLuint texture;
        Clip clip;
        std::size_t firstQuad, quadCount;
    };
    static int ProgramOf(UiShape shape);
    GlProgram programs[PROGRAM_COUNT];
    GLint uTargetSize[PROGRAM_COUNT] = {-1, -1, -1}, uAtlas[PROGRAM_COUNT] = {-1, -1, -1};
    std::vector<Run> runs;
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLuint texture = 0;
    Clip clip;
    std::function<void()> beforeDrawing;
    std::size_t gpuQuadCapacity = 0;
    std::vector<Vertex> vertices;
    int targetWidth = 0, targetHeight = 0;
    std::size_t drawCalls = 0;
};

}  // namespace eng

// UTF-8 text through SDL2_ttf: glyphs rasterised once into an atlas, laid out and batched as quads.
#pragma once
#include <epoxy/gl.h>

#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/desktop/render/PassTimer.h"
#include "engine/desktop/ui/FontLocator.h"
#include "engine/desktop/ui/UiBatch.h"

typedef struct _TTF_Font TTF_Font;

namespace eng {

enum class TextAlignH { Left, Center, Right };
enum class TextAlignV { Top, Middle, Bottom };

struct TextStyle {
    int pixelSize = 32;  // raster size in target pixels
    glm::vec4 color{1.0f};
    glm::vec4 outlineColor{0.0f};
    int outlinePixels = 0;  // 0 = no outline
    bool bold = false;
    TextAlignH alignH = TextAlignH::Center;
    TextAlignV alignV = TextAlignV::Middle;
    bool wrap = true;
    float lineSpacing = 1.0f;
};

// Where the text goes, in target pixels: the box before scaling, and a scale and rotation about its centre
// (animated scale moves the quads instead of rasterising new sizes every frame).
struct TextBox {
    glm::vec2 center{0.0f};
    glm::vec2 halfSize{0.0f};
    float scale = 1.0f;
    float rotation = 0.0f;
};

class TextRenderer {
public:
    // The atlas is ATLAS_SIZE wide and starts ATLAS_FIRST_HEIGHT tall; it doubles in height (keeping its
    // glyphs) while the text on screen needs more, up to square, and only a full square one is reset.
    static constexpr int ATLAS_SIZE = 2048;
    static constexpr int ATLAS_FIRST_HEIGHT = 256;

    TextRenderer() = default;
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // Finds the font and creates the atlas; false with a message naming what to install.
    bool Init(std::string& error);
    void Draw(UiBatch& batch, std::string_view utf8, const TextStyle& style, const TextBox& box);
    // Width and height the text takes in pixels, wrapped at `maxWidth` when style.wrap (0 = no limit).
    glm::vec2 Measure(std::string_view utf8, const TextStyle& style, float maxWidth);
    // Where a caret after `byteOffset` bytes of a single line sits, in pixels from the line's start.
    float CaretOffset(std::string_view utf8, std::size_t byteOffset, const TextStyle& style);

    GLuint AtlasTexture() const { return atlas; }
    std::size_t GlyphCount() const { return glyphs.size(); }
    std::size_t AtlasResets() const { return resets; }
    int AtlasHeight() const { return atlasHeight; }
    const FontFile& Font() const { return fontFile; }
    // Where Draw's time is counted (--stats); null for none.
    void SetTimer(PassTimer* passTimer) { timer = passTimer; }

private:
    struct Glyph {
        glm::vec4 uv{0.0f};         // u0, v0 (bottom), u1, v1 (top)
        int width = 0, height = 0;  // bitmap pixels, 0 for blank glyphs
        int left = 0, top = 0;      // bitmap's offset from the pen position and the line top, pixels
        int advance = 0;
    };
    // One open face, switched between sizes, outline widths and weights as glyphs need them: every face
    // opened holds its own copy of the font's tables (hundreds of kilobytes for a Japanese font).
    struct FontFace {
        int outline = 0;
        bool bold = false;
        int pixelSize = 0;
        TTF_Font* font = nullptr;
    };
    struct Line {
        std::size_t begin, end;  // bytes
        float width;
    };

    TTF_Font* Face(int pixelSize, int outline, bool bold);
    const Glyph& GetGlyph(std::uint32_t codepoint, int pixelSize, int outline, bool bold);
    bool Rasterise(std::uint32_t codepoint, int pixelSize, int outline, bool bold, Glyph& out);
    void ResetAtlas();
    // Doubles the atlas's height; the glyphs stay where they are (their v coordinates shrink).
    void GrowAtlas();
    // Zeros rows [from, to) of the bound atlas.
    static void ClearRows(int from, int to);
    // uv of the outline glyph's bottom-left and top-right corners inside its fill glyph's bitmap.
    static glm::vec4 FillUvOver(const Glyph& outline, const Glyph& fill);
    void LayoutLines(std::string_view utf8, const TextStyle& style, float maxWidth);
    int LineHeight(int pixelSize);

    FontFile fontFile;
    bool ttfStarted = false;
    FontFace face;
    std::vector<std::pair<int, int>> lineSkips;  // pixel size, line height
    std::unordered_map<std::uint64_t, Glyph> glyphs;
    std::vector<Line> lines;
    std::vector<std::uint8_t> scratch;
    GLuint atlas = 0;
    PassTimer* timer = nullptr;
    UiBatch* activeBatch = nullptr;  // the batch whose queued glyphs an atlas reset must draw first
    int atlasHeight = ATLAS_FIRST_HEIGHT;
    int shelfX = 0, shelfY = 0, shelfHeight = 0;
    std::size_t resets = 0;
    std::size_t atlasChanges = 0;  // resets and growths: glyph copies made before one are stale
};

// Decodes one UTF-8 code point at `i` and moves `i` past it; malformed bytes read as U+FFFD.
std::uint32_t NextCodepoint(std::string_view s, std::size_t& i);

}  // namespace eng

// Glyph atlas, line breaking and glyph quads for the UI text.
#include "engine/desktop/ui/TextRenderer.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>

namespace eng {
namespace {
// Turns UTF-8 strings into glyph quads for a UiBatch, keeping the rasterised glyphs in a texture
// atlas. Drawing first breaks the text into lines, then walks them glyph by glyph; both steps go
// through one glyph cache, which rasterises on a miss. A full atlas is doubled in height, or
// emptied once it is square, and quads already queued are flushed before either change. Measuring
// and drawing share one line list, one font face and one atlas, so each layout overwrites the
// last. Init has to succeed before text is measured or drawn.
constexpr int GLYPH_PADDING = 1;

bool IsWideScript(std::uint32_t cp) {
    // Kana, kanji and full-width forms may break between any two characters.
    return cp >= 0x2E80 && cp < 0xFFEF;
}

// Closing marks that never begin a line: the character before them moves down with them.
bool ClosesLine(std::uint32_t cp) {
    // Besides punctuation the list holds the long vowel mark 0x30FC and the small tsu 0x3063 and
    // 0x30C3, which belong to the sound before them.
    switch (cp) {
        case 0x3001:
        case 0x3002:
        case 0xFF0C:
        case 0xFF0E:
        case 0xFF01:
        case 0xFF1F:
        case 0x300D:
        case 0x300F:
        case 0xFF09:
        case 0x30FC:
        case 0x2026:
        case 0x3063:
        case 0x30C3:
            return true;
        default:
            return false;
    }
}

// Packs the four properties into separate bit ranges: 21 bits of code point, 10 of size, 6 of
// outline, 1 of weight. 'A' at size 32, plain, gives 0x41 | 32 << 21 = 0x4000041. Values wider
// than their range would be cut and could share a key; Draw's limits of 512 and 32 fit.
std::uint64_t GlyphKey(std::uint32_t cp, int size, int outline, bool bold) {
    return static_cast<std::uint64_t>(cp & 0x1FFFFF) | (static_cast<std::uint64_t>(size & 0x3FF) << 21) |
           (static_cast<std::uint64_t>(outline & 0x3F) << 31) |
           (static_cast<std::uint64_t>(bold ? 1 : 0) << 37);
}
// A texture for glyph coverage, bound: filtered for scaled text, clamped so no glyph bleeds at the edges.
GLuint NewAtlasTexture() {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}
}  // namespace

// The caller must pass i < s.size(). At least one byte is consumed on each call, so loops over a
// string end even on malformed input.
std::uint32_t NextCodepoint(std::string_view s, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(s[k]); };
    const std::uint8_t b0 = byte(i);
    // The lead byte's high bits give the sequence length; 0 marks a stray continuation byte or an
    // impossible lead.
    int length = b0 < 0x80 ? 1 : (b0 >> 5) == 0x6 ? 2 : (b0 >> 4) == 0xE ? 3 : (b0 >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || i + static_cast<std::size_t>(length) > s.size()) {
        ++i;
        return 0xFFFD;
    }
    std::uint32_t cp = length == 1   ? b0
                       : length == 2 ? (b0 & 0x1Fu)
                       : length == 3 ? (b0 & 0x0Fu)
                                     : (b0 & 0x07u);
    // Each continuation byte adds six bits. E3 81 82 starts as 0x3, becomes 0xC1, then 0x3042.
    for (int k = 1; k < length; ++k) {
        const std::uint8_t b = byte(i + static_cast<std::size_t>(k));
        if ((b & 0xC0) != 0x80) {
            // Only the lead byte is skipped, so the byte that broke the sequence is decoded afresh
            // as a possible lead.
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (b & 0x3Fu);
    }
    i += static_cast<std::size_t>(length);
    return cp;
}

TextRenderer::~TextRenderer() {
    // The font has to be closed while SDL2_ttf is still running, so TTF_Quit comes last.
    if (face.font != nullptr) TTF_CloseFont(face.font);
    if (atlas) glDeleteTextures(1, &atlas);
    if (ttfStarted) TTF_Quit();
}

bool TextRenderer::Init(std::string& error) {
    if (!FontLocator::FindJapaneseFont(fontFile, error)) return false;
    if (TTF_Init() != 0) {
        error = std::string("SDL2_ttf could not start: ") + TTF_GetError();
        return false;
    }
    ttfStarted = true;
    // Opening the face now makes an unreadable font fail here with a message instead of at the
    // first glyph. Later sizes reuse this same face.
    if (Face(32, 0, false) == nullptr) {
        error = "the font " + fontFile.path + " could not be opened: " + TTF_GetError();
        return false;
    }
    atlas = NewAtlasTexture();
    ResetAtlas();
    glyphs.reserve(2048);
    lines.reserve(64);
    lineSkips.reserve(32);
    // ResetAtlas also does the first allocation and counts it; the counter goes back to zero so
    // that it reports only resets during use.
    resets = 0;
    return true;
}

void TextRenderer::ClearRows(int from, int to) {
    // A band at a time: a whole blank atlas in memory would be megabytes more at the peak.
    constexpr int BAND = 64;
    // Built on the first call and kept: 2048 * 64 = 131072 bytes. The last band may be shorter,
    // and then only its first rows are read.
    static const std::vector<std::uint8_t> zeros(static_cast<std::size_t>(ATLAS_SIZE) * BAND, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (int y = from; y < to; y += BAND)
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y, ATLAS_SIZE, std::min(BAND, to - y), GL_RED, GL_UNSIGNED_BYTE,
                        zeros.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

void TextRenderer::ResetAtlas() {
    // Quads already queued point into the old contents; draw them before they change.
    if (activeBatch != nullptr) activeBatch->Flush();
    // The flush above may have bound another texture, so the atlas is bound after it.
    glBindTexture(GL_TEXTURE_2D, atlas);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, ATLAS_SIZE, atlasHeight, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
    ClearRows(0, atlasHeight);
    glyphs.clear();
    // Packing restarts at the top left corner, which is valid only because the glyph cache was
    // emptied with it.
    shelfX = shelfY = shelfHeight = 0;
    ++resets;
    ++atlasChanges;
}

void TextRenderer::GrowAtlas() {
    // Queued quads carry the old v coordinates and texture.
    if (activeBatch != nullptr) activeBatch->Flush();
    const int oldHeight = atlasHeight;
    atlasHeight = std::min(atlasHeight * 2, ATLAS_SIZE);
    // The new texture stays bound from here on; the allocation, the copy and ClearRows below all
    // write to whatever is bound.
    const GLuint grown = NewAtlasTexture();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, ATLAS_SIZE, atlasHeight, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
    // The old rows come across on the GPU side, so no copy of the atlas is ever held in memory here.
    GLint readFramebuffer = 0;
    // The caller may be drawing into its own framebuffer, so the read binding is saved here and
    // put back after the copy.
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFramebuffer);
    GLuint copyFrom = 0;
    glGenFramebuffers(1, &copyFrom);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, copyFrom);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, atlas, 0);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, ATLAS_SIZE, oldHeight);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(readFramebuffer));
    glDeleteFramebuffers(1, &copyFrom);
    // Storage allocated without data has undefined contents, and linear filtering could pick up
    // stray texels around a glyph.
    ClearRows(oldHeight, atlasHeight);
    glDeleteTextures(1, &atlas);
    atlas = grown;
    // Texel positions do not move, but v is a fraction of the height. Growing from 256 to 512, row
    // 128 goes from 0.5 to 0.25. The width is fixed, so u stays.
    const float shrink = static_cast<float>(oldHeight) / static_cast<float>(atlasHeight);
    for (auto& [key, glyph] : glyphs) {
        glyph.uv.y *= shrink;
        glyph.uv.w *= shrink;
    }
    ++atlasChanges;
    // The old texture name has just been deleted, so quads added from now on must refer to the new
    // one.
    if (activeBatch != nullptr) activeBatch->SetTexture(atlas);
}

// Brings the single face to the requested state, changing only what differs. The returned pointer
// is the same font each time, so a later call with other settings alters what an earlier caller
// holds.
TTF_Font* TextRenderer::Face(int pixelSize, int outline, bool bold) {
    if (face.font == nullptr) {
        face.font = TTF_OpenFontIndex(fontFile.path.c_str(), pixelSize, fontFile.faceIndex);
        if (face.font == nullptr) return nullptr;
        TTF_SetFontHinting(face.font, TTF_HINTING_LIGHT);
        face.pixelSize = pixelSize;
    }
    // Each change only resets the face's metrics and its own small glyph cache; the atlas keeps ours.
    if (face.pixelSize != pixelSize) {
        // On failure the recorded size is left alone, so the next request tries the change again.
        if (TTF_SetFontSize(face.font, pixelSize) != 0) return nullptr;
        face.pixelSize = pixelSize;
    }
    if (face.outline != outline) {
        TTF_SetFontOutline(face.font, outline);
        face.outline = outline;
    }
    if (face.bold != bold) {
        TTF_SetFontStyle(face.font, bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
        face.bold = bold;
    }
    return face.font;
}

// Line heights are remembered per size, which spares switching the face back to plain for every
// layout. A linear search is enough for a short list.
int TextRenderer::LineHeight(int pixelSize) {
    for (const auto& [size, skip] : lineSkips)
        if (size == pixelSize) return skip;
    TTF_Font* font = Face(pixelSize, 0, false);
    const int skip = font ? TTF_FontLineSkip(font) : pixelSize;
    lineSkips.emplace_back(pixelSize, skip);
    return skip;
}

// Returns true with a zero width when there is nothing to draw, such as a space; the advance still
// counts. False tells GetGlyph to make room and try again.
bool TextRenderer::Rasterise(std::uint32_t cp, int pixelSize, int outline, bool bold, Glyph& out) {
    // The plain face's metrics first: the one face is then switched to the outline for the picture.
    TTF_Font* fill = Face(pixelSize, 0, bold);
    if (fill == nullptr) return false;
    // A character the font lacks is drawn as a question mark, while GetGlyph still caches it under
    // the code point asked for.
    if (!TTF_GlyphIsProvided32(fill, cp)) cp = '?';
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    TTF_GlyphMetrics32(fill, cp, &minx, &maxx, &miny, &maxy, &advance);
    out.advance = advance;  // outlined glyphs keep the plain face's spacing
    TTF_Font* font = outline > 0 ? Face(pixelSize, outline, bold) : fill;
    if (font == nullptr) return false;
    SDL_Surface* rendered = TTF_RenderGlyph32_Blended(font, cp, SDL_Color{255, 255, 255, 255});
    if (rendered == nullptr) return true;
    SDL_Surface* surface = rendered;
    if (rendered->format->format != SDL_PIXELFORMAT_ARGB8888) {
        surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(rendered);
        if (surface == nullptr) return true;
    }
    // Crop to the inked pixels so the atlas holds no empty cells.
    int x0 = surface->w, y0 = surface->h, x1 = -1, y1 = -1;
    const auto alphaAt = [&](int x, int y) {
        // Rows are found through the pitch because a surface row can be longer than its pixels. In
        // ARGB8888 the alpha is the top byte of the 32-bit value.
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(surface->pixels) +
                                                   static_cast<std::ptrdiff_t>(y) * surface->pitch);
        return static_cast<std::uint8_t>(row[x] >> 24);
    };
    for (int y = 0; y < surface->h; ++y)
        for (int x = 0; x < surface->w; ++x)
            if (alphaAt(x, y) != 0) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    if (x1 < 0) {
        SDL_FreeSurface(surface);
        return true;
    }
    const int w = x1 - x0 + 1, h = y1 - y0 + 1;
    // Such a glyph would not fit even an empty square atlas, so it counts as blank instead of
    // forcing growth and a reset for nothing.
    if (w + 2 * GLYPH_PADDING > ATLAS_SIZE || h + 2 * GLYPH_PADDING > ATLAS_SIZE) {
        SDL_FreeSurface(surface);
        return true;
    }
    // Glyphs are packed left to right on shelves. When the row is used up, a new shelf starts
    // below the tallest glyph of the current one.
    if (shelfX + w + GLYPH_PADDING > ATLAS_SIZE) {
        shelfX = 0;
        shelfY += shelfHeight + GLYPH_PADDING;
        shelfHeight = 0;
    }
    if (shelfY + h + GLYPH_PADDING > atlasHeight) {
        SDL_FreeSurface(surface);
        return false;  // full: the caller grows or resets the atlas and tries again
    }
    scratch.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) scratch[static_cast<std::size_t>(y * w + x)] = alphaAt(x0 + x, y0 + y);
    SDL_FreeSurface(surface);
    // Queued quads never point at the free space written here, so the batch need not be flushed.
    const int ax = shelfX + GLYPH_PADDING, ay = shelfY + GLYPH_PADDING;
    glBindTexture(GL_TEXTURE_2D, atlas);
    // The rows in scratch are packed without gaps. Under the default alignment of 4, a glyph 5
    // pixels wide would be read as 8 bytes a row and come out skewed.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, ax, ay, w, h, GL_RED, GL_UNSIGNED_BYTE, scratch.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    shelfX += w + GLYPH_PADDING;
    shelfHeight = std::max(shelfHeight, h + GLYPH_PADDING);
    const float invW = 1.0f / static_cast<float>(ATLAS_SIZE), invH = 1.0f / static_cast<float>(atlasHeight);
    // Row 0 of the upload is the glyph's top, so the top edge has the smaller v.
    out.uv = glm::vec4(static_cast<float>(ax) * invW, static_cast<float>(ay + h) * invH,
                       static_cast<float>(ax + w) * invW, static_cast<float>(ay) * invH);
    out.width = w;
    out.height = h;
    // The outline widens the bitmap on every side. Subtracting it keeps outline and fill on the
    // same pen origin: ink at column 0 with outline 3 gives left = -3.
    out.left = x0 - outline;
    out.top = y0 - outline;
    return true;
}

// The reference lasts only until the next atlas reset, which empties the map, and growth rewrites
// its uv. Copy the glyph before fetching another.
const TextRenderer::Glyph& TextRenderer::GetGlyph(std::uint32_t cp, int pixelSize, int outline, bool bold) {
    const std::uint64_t key = GlyphKey(cp, pixelSize, outline, bold);
    if (auto it = glyphs.find(key); it != glyphs.end()) return it->second;
    Glyph glyph;
    while (!Rasterise(cp, pixelSize, outline, bold, glyph)) {
        // A failed attempt may already have set the advance, so the retry starts from a blank
        // glyph.
        glyph = Glyph{};
        if (atlasHeight < ATLAS_SIZE) {
            GrowAtlas();
            continue;
        }
        ResetAtlas();
        Rasterise(cp, pixelSize, outline, bold, glyph);
        break;
    }
    return glyphs.emplace(key, glyph).first->second;
}

// Fills lines with byte ranges and widths. Line feeds split the text even when wrapping is off,
// and there is always at least one line, so empty text gives one empty line.
void TextRenderer::LayoutLines(std::string_view s, const TextStyle& style, float maxWidth) {
    lines.clear();
    const bool wrap = style.wrap && maxWidth > 0.0f;
    // breakAt, breakWidth and breakResume remember the last place the current line may end, its
    // width there and where the next line starts. At a space, end and resume differ, so the space
    // belongs to neither line.
    std::size_t i = 0, lineBegin = 0, breakAt = std::string_view::npos, breakResume = 0;
    float width = 0.0f, breakWidth = 0.0f;
    bool previousWide = false;
    const auto newLine = [&](std::size_t end, float lineWidth, std::size_t resume) {
        lines.push_back({lineBegin, end, lineWidth});
        // Moving i back makes the loop measure again whatever was read past the break.
        lineBegin = i = resume;
        width = 0.0f;
        breakAt = std::string_view::npos;
        previousWide = false;
    };
    while (i < s.size()) {
        const std::size_t charBegin = i;
        const std::uint32_t cp = NextCodepoint(s, i);
        if (cp == '\n') {
            newLine(charBegin, width, i);
            continue;
        }
        const auto advance = static_cast<float>(GetGlyph(cp, style.pixelSize, 0, style.bold).advance);
        // Lines break at spaces and next to wide characters (never before a closing mark); a Latin word
        // longer than the box runs over it rather than being cut in two.
        const bool breakBefore =
            charBegin > lineBegin && (previousWide || IsWideScript(cp)) && !ClosesLine(cp);
        // With advances of 10 and a limit of 50, "aaa bbb" overflows at the second-last step of
        // 60, on the last b. The break noted at the space closes bytes 0 to 3 with width 30, and
        // reading resumes at byte 4. The first character of a line is accepted even if it is too
        // wide, so the loop moves on.
        if (wrap && width + advance > maxWidth && charBegin > lineBegin) {
            if (breakBefore) {
                newLine(charBegin, width, charBegin);
                continue;
            }
            if (breakAt != std::string_view::npos) {
                // This also carries a closing mark's neighbour down. With wide characters of 20
                // and a limit of 60, a mark in fourth place breaks before the third, leaving a
                // line of 40.
                newLine(breakAt, breakWidth, breakResume);
                continue;
            }
        }
        if (breakBefore) {
            breakAt = breakResume = charBegin;
            breakWidth = width;
        }
        width += advance;
        if (cp == ' ') {
            breakAt = charBegin;
            // The width before the space is stored, so trailing spaces do not shift centred or
            // right-aligned lines.
            breakWidth = width - advance;
            breakResume = i;
        }
        previousWide = IsWideScript(cp);
    }
    lines.push_back({lineBegin, s.size(), width});
}

glm::vec2 TextRenderer::Measure(std::string_view utf8, const TextStyle& style, float maxWidth) {
    LayoutLines(utf8, style, maxWidth);
    float width = 0.0f;
    for (const Line& line : lines) width = std::max(width, line.width);
    const float lineHeight = static_cast<float>(LineHeight(style.pixelSize)) * style.lineSpacing;
    return {width, lineHeight * static_cast<float>(lines.size())};
}

// An offset inside a multi-byte character counts that whole character: offset 4 in text of
// three-byte characters gives two advances.
float TextRenderer::CaretOffset(std::string_view utf8, std::size_t byteOffset, const TextStyle& style) {
    float x = 0.0f;
    std::size_t i = 0;
    while (i < utf8.size() && i < byteOffset) {
        const std::uint32_t cp = NextCodepoint(utf8, i);
        x += static_cast<float>(GetGlyph(cp, style.pixelSize, 0, style.bold).advance);
    }
    return x;
}

glm::vec4 TextRenderer::FillUvOver(const Glyph& outline, const Glyph& fill) {
    // A blank fill has no area to map into and would divide by zero below, so all four values
    // become -1, outside the atlas range.
    if (fill.width == 0 || fill.height == 0) return glm::vec4(-1.0f);
    // The outline bitmap's corners in the fill bitmap's pixels, then in the fill's uv.
    const float dx = static_cast<float>(outline.left - fill.left),
                dy = static_cast<float>(outline.top - fill.top);
    const float fw = static_cast<float>(fill.width), fh = static_cast<float>(fill.height);
    // Results may lie outside the fill's own rectangle, since the outline is larger. With dx = -2
    // and a fill 10 wide, u starts a fifth of the fill's width before its left edge.
    const auto u = [&](float x) { return fill.uv.x + x / fw * (fill.uv.z - fill.uv.x); };
    const auto v = [&](float y) { return fill.uv.w + y / fh * (fill.uv.y - fill.uv.w); };
    return {u(dx), v(dy + static_cast<float>(outline.height)), u(dx + static_cast<float>(outline.width)),
            v(dy)};
}

void TextRenderer::Draw(UiBatch& batch, std::string_view utf8, const TextStyle& requested,
                        const TextBox& box) {
    // Returning before BeginText keeps the timer's begin and end calls paired.
    if (utf8.empty() || atlas == 0) return;
    if (timer != nullptr) timer->BeginText();
    TextStyle style = requested;
    style.pixelSize = std::clamp(style.pixelSize, 4, 512);
    style.outlinePixels = std::clamp(style.outlinePixels, 0, 32);
    // Set before the layout, because measuring can already grow or reset the atlas and must then
    // flush this batch.
    activeBatch = &batch;
    batch.SetTexture(atlas);
    LayoutLines(utf8, style, box.halfSize.x * 2.0f);
    const float lineHeight = static_cast<float>(LineHeight(style.pixelSize)) * style.lineSpacing;
    const float blockHeight = lineHeight * static_cast<float>(lines.size());
    // Offsets are from the box centre with y pointing up. Two lines of 40 centred in the box give
    // top = 40, and the second line starts at 0.
    float top = style.alignV == TextAlignV::Top      ? box.halfSize.y
                : style.alignV == TextAlignV::Bottom ? -box.halfSize.y + blockHeight
                                                     : blockHeight * 0.5f;
    // Unscaled, unrotated text lands on whole pixels so it stays crisp.
    const bool snap = box.scale == 1.0f && box.rotation == 0.0f;
    const float c = std::cos(box.rotation), s = std::sin(box.rotation);
    const glm::vec2 ax(c, s), ay(-s, c);
    // Outlines of the whole text first, so no outline covers a neighbouring letter.
    for (int pass = style.outlinePixels > 0 ? 0 : 1; pass < 2; ++pass) {
        const int outline = pass == 0 ? style.outlinePixels : 0;
        UiQuad quad;
        quad.shape = pass == 0 ? UiShape::OutlineGlyph : UiShape::Glyph;
        quad.color = pass == 0 ? style.outlineColor : style.color;
        quad.fillAlpha = style.color.a;
        quad.rotation = box.rotation;
        for (std::size_t l = 0; l < lines.size(); ++l) {
            const Line& line = lines[l];
            const float lineTop = top - lineHeight * static_cast<float>(l);
            float pen = style.alignH == TextAlignH::Left    ? -box.halfSize.x
                        : style.alignH == TextAlignH::Right ? box.halfSize.x - line.width
                                                            : -line.width * 0.5f;
            std::size_t i = line.begin;
            while (i < line.end) {
                const std::uint32_t cp = NextCodepoint(utf8, i);
                // Copies: fetching the second glyph may reset or grow the atlas under the first.
                Glyph fill = GetGlyph(cp, style.pixelSize, 0, style.bold);
                const std::size_t changesBefore = atlasChanges;
                const Glyph g = outline > 0 ? GetGlyph(cp, style.pixelSize, outline, style.bold) : fill;
                // The outline fetch changed the atlas, so the copied fill uv is stale and is
                // fetched again.
                if (atlasChanges != changesBefore) fill = GetGlyph(cp, style.pixelSize, 0, style.bold);
                if (outline > 0) quad.uv2 = FillUvOver(g, fill), quad.borderColor = fill.uv;
                if (g.width > 0) {
                    const glm::vec2 half(static_cast<float>(g.width) * 0.5f,
                                         static_cast<float>(g.height) * 0.5f);
                    // Glyph top counts downward from the line top while y points up here, hence
                    // the subtraction.
                    glm::vec2 local(pen + static_cast<float>(g.left) + half.x,
                                    lineTop - static_cast<float>(g.top) - half.y);
                    glm::vec2 centre = box.center + (ax * local.x + ay * local.y) * box.scale;
                    // The lower left corner is rounded, not the centre, so odd sizes work too:
                    // width 7 at centre 100.2 has its corner at 96.7, which becomes 97 and puts
                    // the centre at 100.5.
                    if (snap) centre = glm::floor(centre - half + 0.5f) + half;
                    quad.center = centre;
                    quad.halfSize = half * box.scale;
                    quad.uv = g.uv;
                    batch.Add(quad);
                }
                pen += static_cast<float>(g.advance);
            }
        }
    }
    if (timer != nullptr) timer->EndText();
}

}  // namespace eng

// Letter-box arithmetic for the reference canvas.
#include "engine/desktop/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace eng {

// Fits the largest centred 750 × 1334 picture into the drawable and converts points to and from
// it. The smaller ratio sets the scale: a 1500 × 1334 drawable gives scale 1 and a 750-wide
// viewport at x 375. Sizes below 1 count as 1, which keeps the scale above zero for the division
// in PixelsToCanvas.
Letterbox::Letterbox(int drawableWidth, int drawableHeight) {
    const float w = static_cast<float>(std::max(drawableWidth, 1));
    const float h = static_cast<float>(std::max(drawableHeight, 1));
    scale = std::min(w / CANVAS_WIDTH, h / CANVAS_HEIGHT);
    const int vw = std::max(1, static_cast<int>(std::lround(CANVAS_WIDTH * scale)));
    const int vh = std::max(1, static_cast<int>(std::lround(CANVAS_HEIGHT * scale)));
    viewport = {(std::max(drawableWidth, 1) - vw) / 2, (std::max(drawableHeight, 1) - vh) / 2, vw, vh};
}

glm::vec2 Letterbox::CanvasToPixels(const glm::vec2& canvas) const {
    return glm::vec2(static_cast<float>(viewport.x), static_cast<float>(viewport.y)) + canvas * scale;
}

glm::vec2 Letterbox::PixelsToCanvas(const glm::vec2& pixels) const {
    return (pixels - glm::vec2(static_cast<float>(viewport.x), static_cast<float>(viewport.y))) / scale;
}

glm::vec2 Letterbox::DrawableToScreen(const glm::vec2& drawable) const {
    return drawable - glm::vec2(static_cast<float>(viewport.x), static_cast<float>(viewport.y));
}

// Left and bottom edges are inside, right and top ones outside: with x 375 and width 750, 375 is
// in and 1125 is out.
bool Letterbox::Contains(const glm::vec2& p) const {
    return p.x >= static_cast<float>(viewport.x) && p.y >= static_cast<float>(viewport.y) &&
           p.x < static_cast<float>(viewport.x + viewport.width) &&
           p.y < static_cast<float>(viewport.y + viewport.height);
}

}  // namespace eng

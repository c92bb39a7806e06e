// Fits the 750 × 1334 reference canvas into a window of any shape, with bars where the aspect differs.
#pragma once
#include <glm/glm.hpp>

#include "engine/desktop/render/SceneRenderer.h"

namespace eng {

class Letterbox {
public:
    static constexpr float CANVAS_WIDTH = 750.0f;
    static constexpr float CANVAS_HEIGHT = 1334.0f;

    // For a drawable of this many pixels.
    Letterbox(int drawableWidth, int drawableHeight);

    // The game's picture inside the drawable (pixels, origin bottom-left).
    const PixelRect& Viewport() const { return viewport; }
    // Drawable pixels per canvas unit.
    float Scale() const { return scale; }
    // Canvas units (origin bottom-left of the canvas) to drawable pixels, and back.
    glm::vec2 CanvasToPixels(const glm::vec2& canvas) const;
    glm::vec2 PixelsToCanvas(const glm::vec2& pixels) const;
    // A point in the drawable (origin bottom-left) to the game's screen pixels, whose origin is the
    // bottom-left of the viewport.
    glm::vec2 DrawableToScreen(const glm::vec2& drawable) const;
    bool Contains(const glm::vec2& drawable) const;

private:
    PixelRect viewport;
    float scale = 1.0f;
};

}  // namespace eng

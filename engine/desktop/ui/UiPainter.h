// Draws the core's retained UI (canvases of images, texts, buttons, toggles, input fields) over the scene.
#pragma once
#include <vector>

#include "engine/core/ui/UiRect.h"
#include "engine/desktop/Letterbox.h"
#include "engine/desktop/ui/TextRenderer.h"
#include "engine/desktop/ui/UiBatch.h"

namespace eng {

class Canvas;
class GameObject;

// Layout and animator looks are resolved in one walk down each canvas, the same way the core hit-tests
// them (each animated element scales about its own layout pivot, then shifts; alphas multiply).
class UiPainter {
public:
    UiPainter(UiBatch& target, TextRenderer& textRenderer) : batch(target), text(textRenderer) {
        canvases.reserve(32);
    }

    // Finds this frame's canvases; call before Paint. True when one of them hides everything under it
    // (an opaque full-screen image at its root, like the fade overlay while it covers): the 3D scene and
    // the canvases below it need not be drawn.
    bool Collect();
    // Draws the collected canvases from the covering one up. `seconds` is real time, for the caret's blink.
    void Paint(const Letterbox& letterbox, float seconds);

    // Where the focused input field's caret was drawn (drawable pixels, origin bottom-left); false when no
    // field has the focus. The window places the input method's candidate list there.
    bool FocusedCaret(Rect& out) const;

private:
    struct Look {
        float scale = 1.0f;  // canvas point x goes to scale * x + shift
        Vec2 shift{0.0f, 0.0f};
        float alpha = 1.0f;
        float tint = 1.0f;  // pressed buttons draw darker
    };
    void PaintNode(GameObject& node, const Rect& parentLayout, Look look, bool canvasRoot);
    static bool CoversScreen(const Canvas& canvas);
    void PaintImage(GameObject& node, const Rect& visible, const Look& look);
    void PaintText(GameObject& node, const Rect& layout, const Rect& visible, const Look& look);
    void PaintToggle(GameObject& node, const Rect& visible, const Look& look);
    void PaintInputField(GameObject& node, const Rect& layout, const Rect& visible, const Look& look);
    Vec2 ToPixels(Vec2 canvas) const { return letterbox->CanvasToPixels(canvas); }

    UiBatch& batch;
    TextRenderer& text;
    const Letterbox* letterbox = nullptr;
    float time = 0.0f;
    std::vector<Canvas*> canvases;
    std::size_t firstDrawn = 0;
    bool caretShown = false;
    Rect caret;
};

}  // namespace eng

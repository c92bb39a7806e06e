// Canvas walk: layout, animator looks, and the quads and texts of each element.
#include "engine/desktop/ui/UiPainter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/anim/Animator.h"
#include "engine/core/scene/GameObject.h"
#include "engine/core/ui/UiElements.h"
#include "engine/core/ui/UiScrollRect.h"

namespace eng {
namespace {
// Turns the active canvases into batched quads and text draws, lowest sorting order first. Collect
// gathers and sorts the canvases and finds the topmost one that hides the rest, and Paint walks
// each canvas from that one up, so Collect has to run first. On the way down PaintNode resolves
// layout, animator and button looks, then hands the resulting rectangle to the element painters.
// Letterbox, time and clip stack are shared state of one walk, while the caret rectangle is kept
// for FocusedCaret until the next Paint.
constexpr float PANEL_RADIUS = 24.0f;  // canvas units, when a panel names none
constexpr float FIELD_PADDING = 16.0f;
const Color FIELD_TEXT = Color::FromRgb(0x263238);
const Color FIELD_PLACEHOLDER = Color::FromRgb(0x90A4AE);
const Color SKY_HORIZON = Color::FromRgb(0xD8F1FF);
const Color TOGGLE_ON = Color::FromRgb(0x4CD964);
const Color TOGGLE_OFF = Color::FromRgb(0xC7CED6);

// Tint scales only the colour channels and alpha only the opacity: a tint of 0.82 turns white into
// 0.82 grey without making it see-through.
Vec4 Shade(const Color& c, const float alpha, const float tint) {
    return {c.r * tint, c.g * tint, c.b * tint, c.a * alpha};
}

// The same arithmetic as UiRect::LayoutRect, against a parent rectangle already known.
Rect Layout(const UiRect& r, const Rect& parent) {
    // Anchors are fractions of the parent, so equal anchors give a point and different ones a span
    // that stretches with the parent.
    const Vec2 amin(parent.x + parent.width * r.anchorMin.x, parent.y + parent.height * r.anchorMin.y);
    const Vec2 amax(parent.x + parent.width * r.anchorMax.x, parent.y + parent.height * r.anchorMax.y);
    // sizeDelta is the whole size for point anchors and a correction to the span otherwise. With a
    // parent 1000 wide, anchors 0 and 1, sizeDelta -40, pivot 0.5 and no anchored position, the
    // width is 960, the pivot lands at 500 and x becomes 500 - 480 = 20.
    const Vec2 size = (amax - amin) + r.sizeDelta;
    const Vec2 pivotPos = amin + (amax - amin) * r.pivot + r.anchoredPosition;
    return Rect{pivotPos.x - size.x * r.pivot.x, pivotPos.y - size.y * r.pivot.y, size.x, size.y};
}

// False leaves `shape` unwritten, so the caller has to pick one itself; PaintImage then takes a
// plain rectangle. An empty name counts as known.
bool ShapeFor(const std::string& sprite, UiShape& shape) {
    if (sprite.empty())
        shape = UiShape::Rect;
    else if (sprite == "panel")
        shape = UiShape::RoundedPanel;
    else if (sprite == "circle")
        shape = UiShape::Circle;
    else if (sprite == "coin")
        shape = UiShape::Coin;
    else if (sprite == "arrow")
        shape = UiShape::Arrow;
    else if (sprite == "star")
        shape = UiShape::Star;
    else if (sprite == "ring")
        shape = UiShape::Ring;
    else if (sprite == "sky")
        shape = UiShape::Gradient;
    else
        return false;
    return true;
}

// Insertion sort keeps equal orders in creation order and needs no buffer.
void SortBySortingOrder(std::vector<Canvas*>& list) {
    for (std::size_t i = 1; i < list.size(); ++i) {
        Canvas* c = list[i];
        std::size_t j = i;
        // The strict comparison stops at an equal order, which is what keeps the sort stable: 5a,
        // 1, 5b becomes 1, 5a, 5b. With >= the two fives would swap.
        while (j > 0 && list[j - 1]->sortingOrder > c->sortingOrder) {
            list[j] = list[j - 1];
            --j;
        }
        list[j] = c;
    }
}
}  // namespace

// Repeats the geometry of PaintNode for the root element alone, so the two have to change
// together. A needless false only costs drawing, while a wrong true would drop canvases that still
// show.
bool UiPainter::CoversScreen(const Canvas& canvas) {
    const GameObject& root = canvas.gameObject();
    const UiImage* image = root.GetComponent<UiImage>();
    const UiRect* rect = root.GetComponent<UiRect>();
    if (image == nullptr || rect == nullptr || !image->enabled()) return false;
    // Only the plain rectangle and the sky fill their whole quad; a rounded panel or a circle
    // leaves its corners open to what lies below.
    if (!image->sprite.empty() && image->sprite != "sky") return false;
    const Rect screen{0, 0, kCanvasWidth, kCanvasHeight};
    Rect r = Layout(*rect, screen);
    float alpha = image->color.a;
    if (const Animator* a = root.GetComponent<Animator>(); a != nullptr && a->enabled()) {
        const Vec2 pivot(r.x + r.width * rect->pivot.x, r.y + r.height * rect->pivot.y);
        // Scales about the pivot, then offsets. On a screen 1000 wide with pivot 0.5, a scale of
        // 1.1 gives x = 500 - 550 = -50 and width 1100, which still covers; 0.9 gives x = 50,
        // which does not.
        r = Rect{pivot.x + (r.x - pivot.x) * a->scale() + a->offset().x,
                 pivot.y + (r.y - pivot.y) * a->scale() + a->offset().y, r.width * a->scale(),
                 r.height * a->scale()};
        alpha *= a->alpha();
    }
    // The small tolerance lets a fade that ends a rounding error short of 1 count as opaque.
    return alpha >= 0.999f && r.x <= 0.0f && r.y <= 0.0f && r.x + r.width >= kCanvasWidth &&
           r.y + r.height >= kCanvasHeight;
}

// The list holds plain pointers, so Paint has to come before any of these canvases is destroyed.
bool UiPainter::Collect() {
    canvases.clear();
    for (Canvas* canvas : Canvas::All())
        if (canvas->isActiveAndEnabled()) canvases.push_back(canvas);
    SortBySortingOrder(canvases);
    firstDrawn = 0;
    // Counting down with i-- > 0 keeps the unsigned index from wrapping and skips an empty list.
    // Going from the top finds the highest cover: if canvases 0 and 2 both cover, drawing starts
    // at 2.
    for (std::size_t i = canvases.size(); i-- > 0;) {
        if (CoversScreen(*canvases[i])) {
            firstDrawn = i;
            return true;
        }
    }
    return false;
}

void UiPainter::Paint(const Letterbox& box, float seconds) {
    // BeginPaint and DropUnused enclose the walk, because PaintRawImage asks for its textures
    // during it.
    pictures.BeginPaint();
    // Kept by address for ToPixels and the element painters, so the caller's letterbox must stay
    // alive throughout the walk.
    letterbox = &box;
    time = seconds;
    // Cleared before the walk, so that FocusedCaret reports only a field painted this time.
    caretShown = false;
    // The atlas is the standing texture of the walk; whoever binds another one must put it back.
    batch.SetTexture(text.AtlasTexture());
    const Rect screen{0, 0, kCanvasWidth, kCanvasHeight};
    // Each canvas starts with a neutral Look, and the root flag keeps PaintNode from rejecting the
    // very canvas it was asked to draw.
    for (std::size_t i = firstDrawn; i < canvases.size(); ++i)
        PaintNode(canvases[i]->gameObject(), screen, Look{}, true);
    pictures.DropUnused();
}

// Unlike PaintImage, this leaves the node's rotation out.
void UiPainter::PaintRawImage(GameObject& node, const Rect& visible, const Look& look) {
    const UiRawImage* image = node.GetComponent<UiRawImage>();
    if (image == nullptr || !image->enabled() || image->color.a * look.alpha <= 0.0f) return;
    UiQuad q;
    q.center = ToPixels(visible.center());
    q.halfSize = Vec2(visible.width, visible.height) * 0.5f * letterbox->Scale();
    q.color = Shade(image->color, look.alpha, look.tint);
    // Four bytes per pixel, so 16 by 8 needs 512. The cast comes first so that the product is not
    // computed in int.
    const std::size_t expected = static_cast<std::size_t>(image->pixelWidth()) * image->pixelHeight() * 4;
    // The width test matters for an image of 0 by 0 without bytes: its expected size is 0 too, so
    // the size comparison alone would let it through.
    if (image->pixelWidth() <= 0 || image->pixels().size() != expected) {
        q.shape = UiShape::Rect;  // no picture yet (or none at all): the image's colour
        batch.Add(q);
        return;
    }
    q.shape = UiShape::Picture;
    q.uv = Vec4(0.0f, 1.0f, 1.0f, 0.0f);  // rows arrive top first
    batch.SetTexture(pictures.TextureOf(*image));
    batch.Add(q);
    // Glyphs queued after this sample the atlas again.
    batch.SetTexture(text.AtlasTexture());
}

// Answers for the last Paint, and leaves `out` alone when false. A focused field that was not
// painted, say under an inactive node, also gives false.
bool UiPainter::FocusedCaret(Rect& out) const {
    if (caretShown) out = caret;
    return caretShown;
}

// `look` comes by value, so what a node changes reaches its children but not its siblings. Layout
// rectangles stay unanimated all the way down; animation travels only in `look`.
void UiPainter::PaintNode(GameObject& node, const Rect& parentLayout, Look look, bool canvasRoot) {
    if (!node.activeSelf()) return;
    // A canvas inside another canvas draws in its own sorting order.
    if (!canvasRoot && node.GetComponent<Canvas>() != nullptr) return;
    const UiRect* rect = node.GetComponent<UiRect>();
    Rect layout = parentLayout;
    // A node without a UiRect draws nothing itself: its children are laid out against the parent's
    // rectangle, and its animator is ignored.
    if (rect != nullptr) {
        layout = Layout(*rect, parentLayout);
        if (const Animator* a = node.GetComponent<Animator>(); a != nullptr && a->enabled()) {
            const Vec2 pivot(layout.x + layout.width * rect->pivot.x,
                             layout.y + layout.height * rect->pivot.y);
            // Applies this element's scale after its parents' transform, about its layout pivot.
            // From a neutral look, pivot 100 and scale 2 give shift 2 * (0 - 100) + 100 = -100, so
            // point 100 stays at 100 and 150 moves to 200.
            look.shift = a->scale() * (look.shift - pivot) + pivot + a->offset();
            look.scale *= a->scale();
            look.alpha *= a->alpha();
        }
    }
    if (const UiButton* button = node.GetComponent<UiButton>(); button != nullptr && button->enabled()) {
        // Changes the look that children inherit, so a button's label darkens and fades together
        // with its background.
        if (button->pressed) look.tint *= 0.82f;
        if (!button->interactable) look.alpha *= 0.5f;
    }
    // Alphas only multiply on the way down, so nothing below could become visible again and the
    // whole subtree is left out.
    if (look.alpha <= 0.0f) return;
    if (rect != nullptr) {
        const Rect visible{look.scale * layout.x + look.shift.x, look.scale * layout.y + look.shift.y,
                           layout.width * look.scale, layout.height * look.scale};
        PaintImage(node, visible, look);
        PaintRawImage(node, visible, look);
        // The component's presence decides, even when it is disabled: a UiText on such a node only
        // supplies the style and must not be drawn as a label.
        if (node.GetComponent<UiInputField>() != nullptr) {
            PaintInputField(node, layout, visible, look);
        } else {
            PaintText(node, layout, visible, look);
        }
        PaintToggle(node, visible, look);
        if (const UiScrollRect* scroll = node.GetComponent<UiScrollRect>(); scroll && scroll->enabled()) {
            // SetClip takes target pixels, so both corners are converted. The viewport's own image
            // is already queued by now and is not limited by this clip.
            const Vec2 lo = ToPixels(Vec2(visible.x, visible.y));
            const Vec2 hi = ToPixels(Vec2(visible.x + visible.width, visible.y + visible.height));
            Rect clip{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
            if (!clips.empty()) {  // inside another viewport: only where both show
                const Rect& outer = clips.back();
                // Intersects the two rectangles: 100 to 300 inside 200 to 500 leaves 200 to 300.
                // Viewports that do not meet get size 0 instead of a negative one.
                const float x0 = std::max(clip.x, outer.x), y0 = std::max(clip.y, outer.y);
                const float x1 = std::min(clip.x + clip.width, outer.x + outer.width);
                const float y1 = std::min(clip.y + clip.height, outer.y + outer.height);
                clip = Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
            }
            // The stack stores the intersection, so a deeper viewport needs comparing only with
            // the top entry.
            clips.push_back(clip);
            batch.SetClip(clip.x, clip.y, clip.width, clip.height);
            for (Transform* child : node.transform().children())
                PaintNode(child->gameObject(), layout, look, false);
            // The enclosing clip comes back before the next sibling is drawn. The return then
            // skips the common loop below, which would paint the children twice.
            clips.pop_back();
            if (clips.empty())
                batch.ClearClip();
            else
                batch.SetClip(clips.back().x, clips.back().y, clips.back().width, clips.back().height);
            return;
        }
    }
    for (Transform* child : node.transform().children()) PaintNode(child->gameObject(), layout, look, false);
}

void UiPainter::PaintImage(GameObject& node, const Rect& visible, const Look& look) {
    const UiImage* image = node.GetComponent<UiImage>();
    if (image == nullptr || !image->enabled() || image->color.a * look.alpha <= 0.0f) return;
    UiShape shape;
    if (!ShapeFor(image->sprite, shape)) shape = UiShape::Rect;
    const float s = letterbox->Scale();
    UiQuad q;
    q.center = ToPixels(visible.center());
    q.halfSize = Vec2(visible.width, visible.height) * 0.5f * s;
    // Screens turn elements only about the axis out of the screen (an edge marker's arrow).
    const Quat turn = node.transform().rotation();
    // A turn by angle a about z has z = sin(a/2) and w = cos(a/2). For 90 degrees both are 0.707,
    // atan2 gives 45 degrees, and doubling restores 90.
    q.rotation = 2.0f * std::atan2(turn.z, turn.w);
    q.shape = shape;
    q.color = Shade(image->color, look.alpha, look.tint);
    if (shape == UiShape::RoundedPanel) {
        // halfSize already contains the animated scale through `visible`; the radius is in canvas
        // units and needs both factors.
        q.radius = (image->cornerRadius > 0.0f ? image->cornerRadius : PANEL_RADIUS) * s * look.scale;
        // Panels float over the scene on a soft shadow.
        UiQuad shadow = q;
        // Copied after the radius is set, so the corners match. At scale 1 the blur is 10 pixels
        // and the shadow reaches 6 further on each side and sits 5 lower. It is queued first to
        // lie under the panel.
        shadow.shape = UiShape::SoftShadow;
        shadow.softness = 10.0f * s * look.scale;
        shadow.halfSize += Vec2(shadow.softness * 0.6f);
        shadow.center.y -= 5.0f * s * look.scale;
        shadow.color = Vec4(0.05f, 0.08f, 0.15f, 0.22f * q.color.a);
        batch.Add(shadow);
    } else if (shape == UiShape::Gradient) {
        // The horizon takes the image's alpha as well, so both ends of the gradient fade together.
        q.borderColor = Shade(SKY_HORIZON, look.alpha * image->color.a, look.tint);
    }
    batch.Add(q);
}

void UiPainter::PaintText(GameObject& node, const Rect& layout, const Rect& visible, const Look& look) {
    const UiText* label = node.GetComponent<UiText>();
    if (label == nullptr || !label->enabled() || label->text.empty()) return;
    const float s = letterbox->Scale();
    TextStyle style;
    // The animated scale is left out here and passed in box.scale, so the pixel size stays the
    // same while an element grows or shrinks.
    style.pixelSize = std::max(1, static_cast<int>(std::lround(label->fontSize * s)));
    style.color = Shade(label->color, look.alpha, look.tint);
    if (label->outlineWidth > 0.0f && label->outlineColor.a > 0.0f) {
        // A thin outline on a small window would round to 0, so it keeps at least one pixel.
        style.outlinePixels = std::max(1, static_cast<int>(std::lround(label->outlineWidth * s)));
        style.outlineColor = Shade(label->outlineColor, look.alpha, look.tint);
    }
    style.bold = label->bold;
    style.alignH = label->alignment == TextAlign::Left    ? TextAlignH::Left
                   : label->alignment == TextAlign::Right ? TextAlignH::Right
                                                          : TextAlignH::Center;
    TextBox box;
    box.center = ToPixels(visible.center());
    // Taken from the unanimated layout, because box.scale already carries the animation.
    box.halfSize = Vec2(layout.width, layout.height) * 0.5f * s;
    box.scale = look.scale;
    text.Draw(batch, label->text, style, box);
}

void UiPainter::PaintToggle(GameObject& node, const Rect& visible, const Look& look) {
    const UiToggle* toggle = node.GetComponent<UiToggle>();
    if (toggle == nullptr || !toggle->enabled()) return;
    const float s = letterbox->Scale();
    // A switch: a pill-shaped track with a round knob at the end that is on.
    const float h = std::min(visible.height, visible.width * 0.5f) * s;
    const float alpha = look.alpha * (toggle->interactable ? 1.0f : 0.5f);
    UiQuad track;
    track.center = ToPixels(visible.center());
    track.halfSize = Vec2(h, h * 0.5f);
    track.shape = UiShape::RoundedPanel;
    track.radius = h * 0.5f;
    track.color = Shade(toggle->isOn() ? TOGGLE_ON : TOGGLE_OFF, alpha, look.tint);
    batch.Add(track);
    UiQuad knob;
    // The knob sits half a height from the middle. With h = 40 that is 20 pixels, and its radius
    // of 16.8 leaves a gap of 3.2 to the track's edge.
    knob.center = track.center + Vec2((toggle->isOn() ? 0.5f : -0.5f) * h, 0.0f);
    knob.halfSize = Vec2(h * 0.42f);
    knob.shape = UiShape::Circle;
    knob.color = Shade(Color::White(), alpha, look.tint);
    knob.borderWidth = std::max(1.0f, h * 0.03f);
    knob.borderColor = Shade(Color{0, 0, 0, 0.12f}, alpha, 1.0f);
    batch.Add(knob);
}

void UiPainter::PaintInputField(GameObject& node, const Rect& layout, const Rect& visible, const Look& look) {
    const UiInputField* field = node.GetComponent<UiInputField>();
    if (field == nullptr || !field->enabled()) return;
    const float s = letterbox->Scale();
    // A text label on the field sets the look of what is typed; its own text is not shown.
    const UiText* label = node.GetComponent<UiText>();
    TextStyle style;
    style.alignH = TextAlignH::Left;
    style.wrap = false;
    style.pixelSize =
        std::max(1, static_cast<int>(std::lround((label ? label->fontSize : layout.height * 0.45f) * s)));
    // Text under composition counts as content, so the placeholder goes away before anything is
    // committed.
    const bool empty = field->text().empty() && field->composition.empty();
    const Color ink = label ? label->color : FIELD_TEXT;
    style.color = Shade(empty ? FIELD_PLACEHOLDER : ink, look.alpha, look.tint);
    TextBox box;
    const float pad = FIELD_PADDING * s * look.scale;
    // Padding comes off both sides, unanimated like the rest of the box. A field 400 wide at scale
    // 1 gets a half width of 184.
    box.halfSize = Vec2(layout.width * 0.5f * s - FIELD_PADDING * s, layout.height * 0.5f * s);
    box.center = ToPixels(visible.center());
    box.scale = look.scale;
    const float left = ToPixels(Vec2(visible.x, 0)).x + pad;
    if (empty) {
        if (!field->focused) text.Draw(batch, field->placeholder, style, box);
    } else {
        text.Draw(batch, field->text(), style, box);
    }
    if (!field->focused) return;
    // CaretOffset measures at the style's pixel size, so the animated scale is applied afterwards.
    // The caret stands at the end of the text.
    const float typed = text.CaretOffset(field->text(), field->text().size(), style) * look.scale;
    const float composed =
        text.CaretOffset(field->composition, field->composition.size(), style) * look.scale;
    const float lineHeight = static_cast<float>(style.pixelSize) * 1.2f * look.scale;
    if (!field->composition.empty()) {
        // Text still being composed by the input method: drawn after the typed text and underlined.
        TextStyle compose = style;
        compose.color = Shade(ink, look.alpha, look.tint);
        TextBox after = box;
        // Shifts the box by the typed width, so the composition begins where the typed text ends.
        after.center.x += typed;
        text.Draw(batch, field->composition, compose, after);
        UiQuad underline;
        underline.center = Vec2(left + typed + composed * 0.5f, box.center.y - lineHeight * 0.45f);
        underline.halfSize = Vec2(composed * 0.5f, std::max(1.0f, s * 1.5f));
        underline.color = compose.color;
        batch.Add(underline);
    }
    const float caretX = left + typed + composed;
    // Recorded before the blink test, so the reported place holds steady while the bar is off.
    caret = Rect{caretX, box.center.y - lineHeight * 0.5f, 2.0f, lineHeight};
    caretShown = true;
    // The caret blinks once a second, on for the first half.
    if (std::fmod(time, 1.0f) < 0.5f) {
        UiQuad bar;
        // The centre is moved by half the bar's width so that its left edge stands at caretX: at
        // scale 2 the bar covers the 6 pixels from there.
        bar.center = Vec2(caretX + std::max(1.0f, s * 1.5f), box.center.y);
        bar.halfSize = Vec2(std::max(1.0f, s * 1.5f), lineHeight * 0.5f);
        bar.color = Shade(ink, look.alpha, look.tint);
        batch.Add(bar);
    }
}

}  // namespace eng

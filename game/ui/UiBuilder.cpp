// Panels, labels and buttons built the same way on every screen.
#include "ui/UiBuilder.h"

#include "engine/core/anim/Animator.h"
#include "master/LocalizationHelper.h"
#include "master/TextLocalizer.h"

namespace Skirmora {
using namespace eng;

// Creates the rectangles, pictures, texts and buttons that screens are put together from. Node
// places a sized rectangle, Image and Label add one component to it, and Panel, OutlinedLabel and
// Button are composed from those. The remaining helpers work on objects that already exist, adding
// translation or animation or moving their anchors. Some find children by name, so the names given
// at creation matter later.
GameObject* UiBuilder::Node(const std::string& name, Transform* parent, Vec2 pos, Vec2 size) {
    auto* go = GameObject::Create(name, parent);
    go->AddComponent<UiRect>()->At(pos, size);
    return go;
}

GameObject* UiBuilder::Stretched(const std::string& name, Transform* parent) {
    auto* go = GameObject::Create(name, parent);
    go->AddComponent<UiRect>()->Stretch();
    return go;
}

// The shadow is a sibling named after the panel, not its child. Whoever moves or pins the panel
// must treat both alike, as TitleUi does by listing "PanelShadow" beside "Panel".
UiImage* UiBuilder::Panel(const std::string& name, Transform* parent, Vec2 pos, Vec2 size, Color color) {
    // The shadow is a darker panel a little lower, drawn first.
    auto* shadow = Image(name + "Shadow", parent, pos + Vec2(0, -8), size, "panel", Color{0, 0, 0, 0.18f});
    shadow->cornerRadius = 24;
    shadow->raycastTarget = false;
    auto* panel = Image(name, parent, pos, size, "panel", color);
    panel->cornerRadius = 24;
    return panel;
}

UiImage* UiBuilder::Image(const std::string& name, Transform* parent, Vec2 pos, Vec2 size,
                          const std::string& sprite, Color color) {
    auto* image = Node(name, parent, pos, size)->AddComponent<UiImage>();
    image->sprite = sprite;
    image->color = color;
    return image;
}

UiText* UiBuilder::Label(const std::string& name, Transform* parent, Vec2 pos, Vec2 size,
                         const std::string& text, float fontSize, Color color) {
    auto* label = Node(name, parent, pos, size)->AddComponent<UiText>();
    label->text = text;
    label->fontSize = fontSize;
    label->color = color;
    return label;
}

UiText* UiBuilder::OutlinedLabel(const std::string& name, Transform* parent, Vec2 pos, Vec2 size,
                                 const std::string& text, float fontSize) {
    auto* label = Label(name, parent, pos, size, text, fontSize, Color::White());
    label->outlineColor = Color::FromRgb(TEXT_DARK);
    label->outlineWidth = 3;
    label->bold = true;
    return label;
}

UiButton* UiBuilder::Button(const std::string& name, Transform* parent, Vec2 pos, Vec2 size,
                            const std::string& caption, unsigned fill, unsigned outline, float fontSize) {
    // The button's own image is the darker rim; the face sits a little higher on it, so hiding the button
    // hides the whole of it.
    auto* rim = Image(name, parent, pos, size, "panel", Color::FromRgb(outline));
    rim->cornerRadius = 28;
    auto* button = rim->gameObject().AddComponent<UiButton>();
    // A screen's orange button is its main action, the one a gamepad's A presses.
    button->isDefault = fill == PRIMARY;
    // A 420 by 110 button gets a face of 412 by 100, raised by 4. The rim then shows 4 at each
    // side, 1 above and 9 below, which gives the button its thick lower edge.
    auto* face = Image("Face", &rim->transform(), {0, 4}, size - Vec2(8, 10), "panel", Color::FromRgb(fill));
    face->cornerRadius = 24;
    face->raycastTarget = false;
    // Made after the face so that the caption is drawn over it. CaptionOf looks this child up by
    // the name "Label", so the two must change together.
    auto* label = Label("Label", &rim->transform(), {0, 4}, size, caption, fontSize, Color::White());
    label->bold = true;
    label->outlineColor = Color::FromRgb(outline);
    label->outlineWidth = 2;
    return button;
}

UiText* UiBuilder::Localize(UiText* label, const std::string& categoryAndKey) {
    label->gameObject().AddComponent<CommonLibrary::LocalizationHelper>()->categoryAndKey = categoryAndKey;
    return label;
}

// A button without a caption label is returned untouched, with no text key attached.
UiButton* UiBuilder::Localize(UiButton* button, const std::string& categoryAndKey) {
    if (UiText* caption = CaptionOf(button)) Localize(caption, categoryAndKey);
    return button;
}

UiText* UiBuilder::LocalizeWith(UiText* label, const std::string& englishText, int englishFontSize) {
    auto* localizer = label->gameObject().AddComponent<CommonLibrary::TextLocalizer>();
    localizer->englishText = englishText;
    localizer->englishFontSize = englishFontSize;
    return label;
}

UiText* UiBuilder::CaptionOf(UiButton* button) {
    Transform* label = button->transform().Find("Label");
    return label ? label->gameObject().GetComponent<UiText>() : nullptr;
}

// Names that match no child, or a child without a UiRect, are skipped silently, so a renamed
// object simply keeps its old anchors.
void UiBuilder::PinToEdge(Transform* parent, std::initializer_list<const char*> names, float anchorY) {
    for (const char* name : names) {
        Transform* child = parent->Find(name);
        UiRect* rect = child ? child->gameObject().GetComponent<UiRect>() : nullptr;
        if (!rect) continue;
        const float height = rect->ParentRect() ? rect->ParentRect()->LayoutRect().height : kCanvasHeight;
        // Moves the offset by the distance between the old and new anchor, so the child stays in
        // place. In a parent 1000 high, a child at y = 400 with centre anchors becomes -100 for
        // the top edge or 900 for the bottom. It reads the old anchors, so it must come before
        // they are overwritten. Pinning again to the same edge shifts nothing.
        rect->anchoredPosition.y -= (anchorY - 0.5f * (rect->anchorMin.y + rect->anchorMax.y)) * height;
        rect->anchorMin.y = rect->anchorMax.y = anchorY;
    }
}

Animator* UiBuilder::Animate(GameObject* object, const std::string& controllerFile) {
    auto* animator = object->AddComponent<Animator>();
    animator->SetController(AnimatorController::Load(controllerFile));
    return animator;
}

}  // namespace Skirmora

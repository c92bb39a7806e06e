// Small builders for the screens' look: panels, labels and buttons in the game's palette.
#pragma once
#include <initializer_list>
#include <string>

#include "engine/core/anim/Animator.h"
#include "engine/core/base/Color.h"
#include "engine/core/scene/GameObject.h"
#include "engine/core/scene/Math.h"
#include "engine/core/ui/UiElements.h"
#include "engine/core/ui/UiRect.h"

namespace Skirmora {

class UiBuilder {
public:
    static constexpr unsigned TEXT_DARK = 0x263238;
    static constexpr unsigned PRIMARY = 0xFF8A00;
    static constexpr unsigned PRIMARY_OUTLINE = 0xB35F00;
    static constexpr unsigned SECONDARY = 0x2E9BFF;

    // An empty rectangle at pos (relative to the parent's centre) with the given size.
    static eng::GameObject* Node(const std::string& name, eng::Transform* parent, eng::Vec2 pos,
                                 eng::Vec2 size);
    // A full-size rectangle over its parent.
    static eng::GameObject* Stretched(const std::string& name, eng::Transform* parent);
    // A white rounded panel with a soft shadow behind it.
    static eng::UiImage* Panel(const std::string& name, eng::Transform* parent, eng::Vec2 pos, eng::Vec2 size,
                               eng::Color color = eng::Color::FromRgb(0xFFFFFF, 0.92f));
    static eng::UiImage* Image(const std::string& name, eng::Transform* parent, eng::Vec2 pos, eng::Vec2 size,
                               const std::string& sprite, eng::Color color);
    static eng::UiText* Label(const std::string& name, eng::Transform* parent, eng::Vec2 pos, eng::Vec2 size,
                              const std::string& text, float fontSize,
                              eng::Color color = eng::Color::FromRgb(TEXT_DARK));
    // White text with a dark outline, for text over the 3D scene.
    static eng::UiText* OutlinedLabel(const std::string& name, eng::Transform* parent, eng::Vec2 pos,
                                      eng::Vec2 size, const std::string& text, float fontSize);
    // A rounded button with a bold white caption (child "Label").
    static eng::UiButton* Button(const std::string& name, eng::Transform* parent, eng::Vec2 pos,
                                 eng::Vec2 size, const std::string& caption, unsigned fill, unsigned outline,
                                 float fontSize = 44);
    // Marks an authored label (its text is the Japanese) as text-table text: a LocalizationHelper shows the
    // row "Category.Key" in the system's language when the label starts.
    static eng::UiText* Localize(eng::UiText* label, const std::string& categoryAndKey);
    // The same for a button's caption.
    static eng::UiButton* Localize(eng::UiButton* button, const std::string& categoryAndKey);
    // A label whose English text (and size, 0 = the same) it carries itself.
    static eng::UiText* LocalizeWith(eng::UiText* label, const std::string& englishText,
                                     int englishFontSize = 0);
    // The caption label a Button made.
    static eng::UiText* CaptionOf(eng::UiButton* button);
    // Re-anchors the named children of `parent` to its top (anchorY 1) or bottom (0) edge, keeping where they
    // sit on a full screen: inside a safe area they keep their distance from that edge.
    static void PinToEdge(eng::Transform* parent, std::initializer_list<const char*> names, float anchorY);
    // An animator playing a controller under assets/anim.
    static eng::Animator* Animate(eng::GameObject* object, const std::string& controllerFile);
};

}  // namespace Skirmora

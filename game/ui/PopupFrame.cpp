// Builds the shared popup frame out of the screens' panels, labels and buttons.
#include "ui/PopupFrame.h"

#include "ui/UiBuilder.h"

namespace Skirmora {
using namespace eng;

// Builds the object tree that popups share: an animated root, a backdrop that takes taps, a window
// panel and, on request, a title ribbon and a corner close button. It returns pointers to the
// parts the caller goes on to fill or wire up. An empty title or no corner close leaves the
// matching pointer null.
PopupFrame PopupFrame::Build(const std::string& name, Transform* parent, Vec2 windowSize,
                             const std::string& titleText, bool withCornerClose, float windowY) {
    PopupFrame f;
    f.root = UiBuilder::Stretched(name, parent);
    UiBuilder::Animate(f.root, "anim/Popup.json");

    // Larger than the screen, so it still covers while the popup scales in from 0.9.
    auto* dim = UiBuilder::Stretched("OutsideTapArea", &f.root->transform());
    // The delta adds to the stretched size, so at scale 0.9 a width W stays covered while 0.9 × (W
    // + 400) ≥ W, which holds up to 3600.
    dim->GetComponent<UiRect>()->sizeDelta = {400, 400};
    dim->AddComponent<UiImage>()->color = Color::FromRgb(DIM, DIM_ALPHA);
    dim->AddComponent<UiButton>();

    UiImage* window =
        UiBuilder::Panel("Window", &f.root->transform(), {0, windowY}, windowSize, Color::FromRgb(0xFFFFFF));
    window->cornerRadius = 32;
    f.window = &window->transform();

    if (!titleText.empty()) {
        // Positions count from the window's centre: for a height of 800 the top edge is 400 and
        // the ribbon spans 344 to 440, overhanging it by 40.
        const float top = windowSize.y / 2;
        auto* ribbon = UiBuilder::Image("TitleRibbon", f.window, {0, top - 8}, {windowSize.x * 0.72f, 96},
                                        "panel", Color::FromRgb(UiBuilder::PRIMARY));
        ribbon->cornerRadius = 30;
        ribbon->raycastTarget = false;
        auto* title = UiBuilder::Label("TitleText", f.window, {0, top - 4}, {windowSize.x * 0.7f, 80},
                                       titleText, 44, Color::White());
        title->bold = true;
        title->outlineColor = Color::FromRgb(UiBuilder::PRIMARY_OUTLINE);
        title->outlineWidth = 3;
        f.title = title;
    }
    if (withCornerClose) {
        // The centre lies 18 inside both edges, so the 84-unit button sticks out by 24.
        const Vec2 corner(windowSize.x / 2 - 18, windowSize.y / 2 - 18);
        f.cornerClose = UiBuilder::Button("CloseButton", f.window, corner, {CLOSE_SIZE, CLOSE_SIZE}, "×",
                                          0x90A4AE, 0x546E7A, 52);
        f.cornerClose->gameObject().GetComponent<UiImage>()->cornerRadius = CLOSE_SIZE / 2;
        // Half the size makes a circle; the face is rounded as 10 units smaller, giving 37 inside
        // the outer 42.
        f.cornerClose->transform().Find("Face")->gameObject().GetComponent<UiImage>()->cornerRadius =
            (CLOSE_SIZE - 10) / 2;
    }
    return f;
}

}  // namespace Skirmora

// The look every popup template shares: a dimmed backdrop that takes every touch ("OutsideTapArea"), a
// white window with a coloured title ribbon, and a round close button on the window's corner.
#pragma once
#include <string>

#include "engine/core/scene/GameObject.h"
#include "engine/core/scene/Math.h"
#include "engine/core/ui/UiElements.h"

namespace Skirmora {

class PopupFrame {
public:
    // Backdrop colour and opacity: the screen behind stays readable but plainly inactive.
    static constexpr unsigned DIM = 0x0B1530;
    static constexpr float DIM_ALPHA = 0.6f;
    static constexpr float CLOSE_SIZE = 84;

    eng::GameObject* root = nullptr;
    eng::Transform* window = nullptr;      // children are placed relative to the window's centre
    eng::UiButton* cornerClose = nullptr;  // none when the popup closes by its own button
    eng::UiText* title = nullptr;

    // The root carries the popup's animator ("Show" plays at once); the component is the caller's.
    static PopupFrame Build(const std::string& name, eng::Transform* parent, eng::Vec2 windowSize,
                            const std::string& title, bool withCornerClose, float windowY = 0);
};

}  // namespace Skirmora

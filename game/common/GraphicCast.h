// An invisible element of the screen that still takes touches (a tap target over a picture).
#pragma once
#include <string>

#include "engine/core/ui/UiElements.h"

namespace CommonLibrary {

// A graphic with no shape: the painter draws nothing for it, the event system hits it like any graphic.
class GraphicCast : public eng::UiGraphic {
public:
    GraphicCast() { raycastTarget = true; }
    std::string TypeName() const override { return "CommonLibrary::GraphicCast"; }
};

}  // namespace CommonLibrary

// Replaces its image's authored Japanese picture by the English one, at that picture's own size, unless
// the system is Japanese.
#pragma once
#include <string>

#include "engine/core/scene/Component.h"
#include "engine/core/scene/Math.h"

namespace CommonLibrary {

class ImageLocalizer : public eng::Component {
public:
    // The English picture and its native size in canvas units (a picture's size goes with the picture).
    std::string englishSprite;
    eng::Vec2 englishSpriteSize{0, 0};

    void Start() override;
    std::string TypeName() const override { return "CommonLibrary::ImageLocalizer"; }
};

}  // namespace CommonLibrary

// Post-processing settings the camera's picture goes through: the chromatic aberration effect.
#pragma once
#include <memory>

#include "engine/core/scene/Component.h"

namespace eng {

struct ChromaticAberration {
    bool enabled = false;
    float intensity = 0.0f;  // 0..1: how far red and blue part toward the edges
};

struct PostProcessProfile {
    ChromaticAberration chromaticAberration;
};

// The first active volume's profile applies to every camera.
class PostProcessVolume : public Component {
public:
    std::shared_ptr<PostProcessProfile> profile = std::make_shared<PostProcessProfile>();
};

}  // namespace eng

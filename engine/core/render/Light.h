// The directional light of a scene, shining along its object's forward axis, with the ambient term.
#pragma once
#include "engine/core/base/Color.h"
#include "engine/core/scene/Component.h"

namespace eng {

class Light : public Component {
public:
    Color color{1.0f, 0.96f, 0.88f, 1.0f};
    float intensity = 0.5f;
    // Light from everywhere, so the side away from the sun is never black.
    Color ambient{0.55f, 0.58f, 0.65f, 1.0f};
};

}  // namespace eng

// A soft round shadow lying flat under its object (a character's feet).
#pragma once
#include "engine/core/scene/Component.h"
#include "engine/core/scene/Math.h"

namespace eng {

class BlobShadow : public Component {
public:
    float radius = 0.5f;     // world units
    float strength = 0.45f;  // darkness at the middle, 0..1
    // From the object's position to the disc's centre, in world units (not rotated).
    Vec3 offset{0.0f, 0.02f, 0.0f};
};

}  // namespace eng

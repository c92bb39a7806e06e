// Moves nodes by a world offset bit for bit as Transform::Translate does, turning the offset into the
// parent's terms only when the parent or the offset changed: a sinking field's tiles share one parent
// and one drop a frame, and a bullet keeps its heading for its whole flight.
#pragma once
#include <cstdint>

#include "engine/core/scene/Transform.h"

namespace CommonLibrary {

class ParentTranslation {
public:
    void Apply(eng::Transform& node, const eng::Vec3& worldDelta);

private:
    // Compared, never followed: a parent gone since cannot come back with the same stamp.
    const eng::Transform* parent = nullptr;
    unsigned parentStamp = 0;
    std::uint32_t worldBits[3] = {};
    eng::Vec3 local{0, 0, 0};
};

}  // namespace CommonLibrary

// The offset in the parent's terms is the very product Translate takes, so the positions come out alike.
#include "common/ParentTranslation.h"

#include <cstring>

namespace CommonLibrary {

void ParentTranslation::Apply(eng::Transform& node, const eng::Vec3& worldDelta) {
    const eng::Transform* p = node.parent();
    if (!p) {
        node.SetLocalPosition(node.localPosition() + worldDelta);
        return;
    }
    // The parent's world stamp rises with any change of its pose (its own move or an ancestor's).
    const unsigned stamp = p->worldStamp();
    std::uint32_t bits[3];
    std::memcpy(bits, &worldDelta, sizeof bits);
    if (p != parent || stamp != parentStamp || std::memcmp(bits, worldBits, sizeof bits) != 0) {
        parent = p;
        parentStamp = stamp;
        std::memcpy(worldBits, bits, sizeof bits);
        local = eng::Vec3(p->worldToLocalMatrix() * eng::Vec4(worldDelta, 0));
    }
    node.SetLocalPosition(node.localPosition() + local);
}

}  // namespace CommonLibrary

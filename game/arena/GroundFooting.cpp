// Tile bounds read from the field and the footing tests against them; looks only, no physics.
#include "arena/GroundFooting.h"

#include <cmath>

#include "arena/FieldController.h"
#include "engine/core/physics/Colliders.h"
#include "engine/core/render/MeshRenderer.h"

namespace Skirmora {
namespace {
// A tile counts as standing while its top is within this much of its resting height (tops rest at 0).
constexpr float SUNK_BELOW = -0.3f;

// 0: no tile, 1: a warned tile, 2: a firm tile.
int GroundAt(eng::Vec2 p, const std::vector<GroundFooting::Tile>& tiles) {
    int level = 0;
    for (const GroundFooting::Tile& t : tiles) {
        if (std::abs(p.x - t.center.x) > t.half.x || std::abs(p.y - t.center.y) > t.half.y) continue;
        level = t.warned ? std::max(level, 1) : 2;
        if (level == 2) break;
    }
    return level;
}
}  // namespace

GroundFooting::Footing GroundFooting::Of(eng::Vec2 point, const std::vector<Tile>& tiles, float margin) {
    // The tile under the feet decides first: a fighter on a warned tile is warned even in the middle.
    const int under = GroundAt(point, tiles);
    if (under == 0) return Footing::Off;
    if (under == 1) return Footing::Warned;
    // Eight probes around the feet: tiles touch, so only a side with nothing beyond is a drop.
    static constexpr float D = 0.70710678f;
    static constexpr eng::Vec2 PROBES[] = {{1, 0}, {-1, 0}, {0, 1},  {0, -1},
                                           {D, D}, {D, -D}, {-D, D}, {-D, -D}};
    for (const eng::Vec2& dir : PROBES)
        if (GroundAt(point + dir * margin, tiles) == 0) return Footing::NearEdge;
    return Footing::Firm;
}

void GroundFooting::Collect(const FieldController& field, std::vector<Tile>& out) {
    out.clear();
    for (const FieldController::GroundGroup& group : field.groundGroups) {
        for (const eng::Ref<eng::GameObject>& ref : group.groundTrs) {
            eng::GameObject* tile = ref.get();
            if (!tile || !tile->activeInHierarchy()) continue;
            const auto* box = tile->GetComponent<eng::BoxCollider>();
            if (!box) continue;
            const eng::Transform& t = tile->transform();
            const eng::Vec3 size = box->size * t.lossyScale();
            const eng::Vec3 center = t.position() + box->center;
            if (center.y + size.y * 0.5f < SUNK_BELOW) continue;
            const auto* renderer = tile->GetComponent<eng::MeshRenderer>();
            // A warned tile wears the caution look on top of its own.
            out.push_back({{center.x, center.z},
                           {size.x * 0.5f, size.z * 0.5f},
                           renderer != nullptr && renderer->materials().size() > 1});
        }
    }
}

}  // namespace Skirmora

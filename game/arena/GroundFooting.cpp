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

void GroundFooting::FindTiles(const FieldController& field, std::vector<TileParts>& out) {
    out.clear();
    for (const FieldController::GroundGroup& group : field.groundGroups) {
        for (const eng::Ref<eng::GameObject>& ref : group.groundTrs) {
            eng::GameObject* tile = ref.get();
            auto* box = tile ? tile->GetComponent<eng::BoxCollider>() : nullptr;
            if (!box) continue;
            const eng::Transform& t = tile->transform();
            const eng::Vec3 center = t.position() + box->center();
            const eng::Vec3 size = box->size() * t.lossyScale();
            out.push_back({tile,
                           box,
                           tile->GetComponent<eng::MeshRenderer>(),
                           {center.x, center.z},
                           {size.x * 0.5f, size.z * 0.5f},
                           box->center().y + size.y * 0.5f});
        }
    }
}

void GroundFooting::Collect(const std::vector<TileParts>& tiles, eng::Vec2 around, float reach,
                            std::vector<Tile>& out) {
    out.clear();
    for (const TileParts& parts : tiles) {
        if (std::abs(parts.center.x - around.x) > reach + parts.half.x ||
            std::abs(parts.center.y - around.y) > reach + parts.half.y)
            continue;
        eng::GameObject* tile = parts.object.get();
        if (!tile || !tile->activeInHierarchy()) continue;
        if (tile->transform().position().y + parts.topAboveOrigin < SUNK_BELOW) continue;
        const eng::MeshRenderer* renderer = parts.renderer.get();
        // A warned tile wears the caution look on top of its own.
        out.push_back({parts.center, parts.half, renderer != nullptr && renderer->materials().size() > 1});
    }
}

}  // namespace Skirmora

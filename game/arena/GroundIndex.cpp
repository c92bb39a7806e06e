// Building the lattice from the tiles' boxes and answering a probe from the one cell under it.
#include "arena/GroundIndex.h"

#include <cmath>

#include "arena/FieldController.h"
#include "engine/core/physics/Physics.h"

namespace Skirmora {

namespace {
struct Resting {
    eng::GameObject* tile;
    eng::BoxCollider* box;
    eng::Vec2 center;
    eng::Vec2 size;
    float top;
};
}  // namespace

void GroundIndex::Build(const FieldController& field) {
    cells.clear();
    layer = eng::Physics::NameToLayer("Field");
    layerChangesSeen = eng::GameObject::layerChanges();
    std::vector<Resting> tiles;
    for (const FieldController::GroundGroup& group : field.groundGroups)
        for (const eng::Ref<eng::GameObject>& ref : group.groundTrs) {
            eng::GameObject* tile = ref.get();
            eng::BoxCollider* box = tile ? tile->GetComponent<eng::BoxCollider>() : nullptr;
            if (!box || !box->isActiveAndEnabled() || box->isTrigger() || tile->layer() != layer) continue;
            const eng::Transform& t = tile->transform();
            // Only boxes the cast sees axis-aligned: an unturned tile under unturned parents.
            if (t.rotation() != eng::Quat(1, 0, 0, 0)) return;
            const eng::Vec3 scale = t.lossyScale();
            const eng::Vec3 center = t.TransformPoint(box->center());
            const eng::Vec3 size = box->size() * scale;
            if (!(size.x > 0 && size.y > 0 && size.z > 0)) return;
            tiles.push_back({tile, box, {center.x, center.z}, {size.x, size.z}, center.y + size.y * 0.5f});
        }
    if (tiles.empty()) return;
    eng::Vec2 low = tiles.front().center, high = low;
    for (const Resting& r : tiles) {
        if (std::abs(r.size.x - tiles.front().size.x) > MARGIN ||
            std::abs(r.size.y - tiles.front().size.y) > MARGIN)
            return;
        low = glm::min(low, r.center);
        high = glm::max(high, r.center);
    }
    pitch = tiles.front().size;
    origin = low;
    columns = static_cast<int>(std::lround((high.x - low.x) / pitch.x)) + 1;
    rows = static_cast<int>(std::lround((high.y - low.y) / pitch.y)) + 1;
    if (columns <= 0 || rows <= 0 || columns * rows > 1 << 16) return;
    std::vector<Cell> built(static_cast<size_t>(columns * rows));
    for (const Resting& r : tiles) {
        const float i = (r.center.x - origin.x) / pitch.x, j = (r.center.y - origin.y) / pitch.y;
        const long ci = std::lround(i), cj = std::lround(j);
        // Off the lattice, or two tiles in one place: no index at all.
        if (std::abs(i - static_cast<float>(ci)) > MARGIN || std::abs(j - static_cast<float>(cj)) > MARGIN)
            return;
        Cell& cell = built[static_cast<size_t>(ci * rows + cj)];
        if (cell.tile) return;
        cell = {eng::Ref<eng::GameObject>(r.tile), eng::Ref<eng::BoxCollider>(r.box),
                r.tile->transform().worldStamp(), r.center, r.top};
    }
    cells = std::move(built);
}

bool GroundIndex::SurelyHits(const eng::Vec3& from, float radius, float distance) const {
    if (cells.empty() || eng::GameObject::layerChanges() != layerChangesSeen) return false;
    const long ci = std::lround((from.x - origin.x) / pitch.x);
    const long cj = std::lround((from.z - origin.y) / pitch.y);
    if (ci < 0 || cj < 0 || ci >= columns || cj >= rows) return false;
    const Cell& cell = cells[static_cast<size_t>(ci * rows + cj)];
    // Over the inside of the top, clear above it at the start, and reaching below it.
    if (std::abs(from.x - cell.center.x) >= pitch.x * 0.5f - MARGIN ||
        std::abs(from.z - cell.center.y) >= pitch.y * 0.5f - MARGIN)
        return false;
    const float bottom = from.y - radius;
    if (!(bottom > cell.top + MARGIN && bottom - distance < cell.top - MARGIN)) return false;
    // Still the tile that was taken, where it was taken, colliding as it did.
    eng::GameObject* tile = cell.tile.get();
    eng::BoxCollider* box = cell.box.get();
    return tile && box && box->isActiveAndEnabled() && !box->isTrigger() && tile->layer() == layer &&
           tile->transform().worldStamp() == cell.stamp;
}

}  // namespace Skirmora

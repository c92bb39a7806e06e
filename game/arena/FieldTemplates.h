// The "field" asset kind: an arena layout (assets/fields/<Name>.json) made into a field template.
#pragma once
#include <memory>
#include <string>

#include "engine/core/assets/AssetStore.h"
#include "engine/core/assets/ObjectTemplate.h"
#include "engine/core/render/Material.h"
#include "engine/core/scene/Math.h"

namespace Skirmora {

// A layout reads
//   {"tileSize": [2, 1, 2], "shape": "box" | "hex", "tiles": [{"name": "T_0_0", "x": 0, "z": 0}, ...],
//    "groups": [["T_0_0", ...], ...], "startPoints": [[x, z], ...]}
// A copy is a root carrying a FieldController, a "Grounds" node with one tile per entry (tops at y = 0,
// tagged "Field" on the "Field" layer, with a box collider and no rigidbody: the schedule moves tiles by
// setting their position) and a "StartPoints" node with one point per entry at y = 0, each turned to
// face the middle of the tiles.
class FieldTemplates {
public:
    static constexpr const char* KIND = "field";
    static constexpr const char* TILE_TAG = "Field";
    static constexpr const char* TILE_LAYER = "Field";

    // Builds the template; a malformed layout (bad JSON, an unknown tile in a group, an empty group, a tile
    // in two groups, no start points, ...) throws std::runtime_error naming the JSON position. The asset
    // store adds the file's name.
    static std::shared_ptr<eng::ObjectTemplate> Parse(const std::string& bytes,
                                                      const eng::AssetStore::AssetInfo& info);
    static void Register();

    // The overlay a warned tile shows: the caution colour at 55 %, dark diagonal stripes, blinking 4 times a
    // second.
    static eng::Material CautionMaterial();
    // The tiles' surface: vertex colours (sand tops, darker sides) with a darker bevel along the edges.
    static eng::Material GroundMaterial();

    // A start point's facing in degrees about the vertical (0 faces +z, 90 faces +x): towards `centre`,
    // to the nearest FACING_STEP, so the view behind the player stays square to the tiles or diagonal
    // across them. A point on the centre faces +z.
    static constexpr float FACING_STEP = 45.0f;
    static float StartFacing(eng::Vec2 point, eng::Vec2 centre);
};

}  // namespace Skirmora

// How safe the ground under a fighter is: on firm ground, close to a drop, on a warned tile, or off it.
#pragma once
#include <vector>

#include "engine/core/physics/Colliders.h"
#include "engine/core/render/MeshRenderer.h"
#include "engine/core/scene/GameObject.h"
#include "engine/core/scene/Math.h"

namespace Skirmora {

class FieldController;

class GroundFooting {
public:
    enum class Footing { Firm, NearEdge, Warned, Off };

    // One standing tile seen from above.
    struct Tile {
        eng::Vec2 center{0, 0};  // world x, z
        eng::Vec2 half{1, 1};
        bool warned = false;
    };

    // The footing at `point` (world x, z) on `tiles`. Off: no tile under it. Warned: the tile under it is
    // warned. NearEdge: within `margin` of a drop (no tile, or a tile already sinking) on some side.
    static Footing Of(eng::Vec2 point, const std::vector<Tile>& tiles, float margin);

    // A tile's parts and its outline from above, found once per field: tiles only ever move down.
    struct TileParts {
        eng::Ref<eng::GameObject> object;
        eng::Ref<eng::BoxCollider> box;
        eng::Ref<eng::MeshRenderer> renderer;
        eng::Vec2 center{0, 0};
        eng::Vec2 half{0, 0};
        float topAboveOrigin = 0;  // the box's top above the tile's own position
    };
    static void FindTiles(const FieldController& field, std::vector<TileParts>& out);
    // The tiles that still stand (not sunk below their resting height) within `reach` of `around` (world
    // x, z), into `out` (reused, so a frame's look allocates nothing once warm).
    static void Collect(const std::vector<TileParts>& tiles, eng::Vec2 around, float reach,
                        std::vector<Tile>& out);
};

}  // namespace Skirmora

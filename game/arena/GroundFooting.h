// How safe the ground under a fighter is: on firm ground, close to a drop, on a warned tile, or off it.
#pragma once
#include <vector>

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

    // The field's tiles that still stand (not sunk below their resting height), into `out` (reused, so
    // a frame's look allocates nothing once warm).
    static void Collect(const FieldController& field, std::vector<Tile>& out);
};

}  // namespace Skirmora

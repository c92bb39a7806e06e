// The field's resting tiles on their lattice, so a ground probe over the middle of one needs no cast.
#pragma once
#include <vector>

#include "engine/core/physics/Colliders.h"
#include "engine/core/scene/GameObject.h"
#include "engine/core/scene/Math.h"

namespace Skirmora {

class FieldController;

class GroundIndex {
public:
    // Takes the field's tiles where they rest now, when the physics has long had them there (the
    // battle's start). Tiles that do not sit on one lattice of equal, unturned tiles leave the index empty.
    void Build(const FieldController& field);
    void Clear() { cells.clear(); }

    // True only where a sphere of `radius` cast straight down from `from` for `distance` on the field
    // layer surely hits ground: the centre lies over the inside of a tile's top, the sphere starts clear
    // above it and reaches below it, and the tile is as it was taken (not moved since, still colliding).
    // False says nothing: the cast itself must answer.
    bool SurelyHits(const eng::Vec3& from, float radius, float distance) const;

    // Clearance kept from every edge and face: far above the rounding of the cast and of the poses.
    static constexpr float MARGIN = 1e-3f;

private:
    struct Cell {
        eng::Ref<eng::GameObject> tile;
        eng::Ref<eng::BoxCollider> box;
        unsigned stamp = 0;  // the tile's world stamp when taken; any move since changes it
        eng::Vec2 center{0, 0};
        float top = 0;
    };
    std::vector<Cell> cells;  // x-major; a cell without a tile has no tile Ref
    eng::Vec2 origin{0, 0};   // the centre of cell (0, 0)
    eng::Vec2 pitch{1, 1};    // tile sizes, which are also the lattice's steps
    int columns = 0;
    int rows = 0;
    int layer = -1;
    unsigned layerChangesSeen = 0;
};

}  // namespace Skirmora

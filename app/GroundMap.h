// The pilot's map of the ground: the tiles that stand filed by grid cell, the warned ones in a list,
// and the level of ground under a point, as a look at every tile would give it.
#pragma once
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/scene/Math.h"

namespace app {

class GroundMap {
public:
    struct Tile {
        eng::Vec3 center{0};
        float halfX = 0, halfZ = 0;
        bool warned = false;
    };

    // Files the tiles that are not warned (those that are are left out), after a look at every tile.
    void FileStanding(const std::vector<Tile>& tiles);
    // Takes one standing tile out as it was filed, so the map answers as one filed anew without it; false
    // (and nothing changed) where it cannot tell the tile from the others, and the map is to be filed anew.
    bool Unfile(const Tile& tile);
    // The warned tiles, which move once they sink: given again every frame.
    void ClearWarned() { warned_.clear(); }
    void AddWarned(const Tile& tile) { warned_.push_back(tile); }
    // The same, in place: as many warned tiles as given, then each of them.
    void SetWarnedCount(std::size_t count) { warned_.resize(count); }
    void SetWarned(std::size_t i, const Tile& tile) { warned_[i] = tile; }
    // 2 on a tile that is not warned, 1 on a warned one, 0 off the ground; `margin` (not negative) keeps
    // off the rims. A tile that is not warned gives the best level there is, so finding one ends the
    // search: the two the last looks found are tried first, here, as a run of probes mostly stays on a
    // tile or steps to and fro over the seam of two (the probes beside the way ahead).
    int LevelAt(const eng::Vec3& point, float margin) const {
        if (lastTile_ < standing_.size() && Covers(standing_[lastTile_], point, margin)) return 2;
        if (otherTile_ < standing_.size() && Covers(standing_[otherTile_], point, margin)) {
            std::swap(lastTile_, otherTile_);
            return 2;
        }
        return LevelAtElsewhere(point, margin);
    }

    // How far ground runs from `from` along `dir`, `steps` probes `step` apart, each weighted by the
    // lowest level under it and under the three points `rim` beside and ahead of it; it ends at the first
    // probe off the ground. Once even ground all the rest of the way could not bring it to `need`, it
    // stops there with less.
    int Clearance(const eng::Vec3& from, const eng::Vec3& dir, float step, int steps, float rim,
                  int need = 0) const;

private:
    static constexpr std::uint32_t NO_TILE = ~std::uint32_t{0};
    static bool Covers(const Tile& tile, const eng::Vec3& point, float margin) {
        return !(std::abs(point.x - tile.center.x) > tile.halfX - margin ||
                 std::abs(point.z - tile.center.z) > tile.halfZ - margin);
    }
    // LevelAt once the tile it found last does not cover the point.
    int LevelAtElsewhere(const eng::Vec3& point, float margin) const;
    // The cell of the grid along one axis that holds `v`.
    static int CellOf(float v, float origin, float cellSize, int cells);

    // Each standing tile is filed by the cell its middle lies in, cells as big as the smallest tile, so on
    // a field laid out in a grid each cell holds one tile at most: a tile that covers a point lies within
    // `reach_` cells of the point's cell. `cellTile_` holds an index into standing_, or NO_TILE; `shared_`
    // is set when two tiles share a cell, and LevelAt then looks at every standing tile.
    std::vector<Tile> standing_;
    std::vector<Tile> warned_;
    std::vector<std::uint32_t> cellTile_;
    std::vector<std::uint8_t> unfiled_;  // per standing tile: taken out since the map was filed
    float x0_ = 0, z0_ = 0, cellSize_ = 1;
    int cols_ = 0, rows_ = 0;
    int reach_ = 1;
    bool shared_ = false;
    mutable std::uint32_t lastTile_ = NO_TILE;   // the standing tile the last look found
    mutable std::uint32_t otherTile_ = NO_TILE;  // the one found before it
};

}  // namespace app

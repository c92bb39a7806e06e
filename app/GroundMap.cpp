// A point is tested against the same tiles' bounds as a look at every tile would test it, only fewer of
// them: the grid picks the candidates, never the answer.
#include "GroundMap.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/base/SameBits.h"

namespace app {

// The same sums for filing and finding, so a value between two others never falls outside their cells.
// Clamped to the grid (and NaN to its first cell): a point off the grid is covered by no standing tile,
// whichever of them it is tested against.
int GroundMap::CellOf(float v, float origin, float cellSize, int cells) {
    float f = (v - origin) / cellSize;
    if (!(f >= 0.0f)) f = 0.0f;
    if (f >= static_cast<float>(cells)) return cells - 1;
    return static_cast<int>(f);
}

void GroundMap::FileStanding(const std::vector<Tile>& tiles) {
    standing_.clear();
    for (const Tile& t : tiles)
        if (!t.warned) standing_.push_back(t);
    unfiled_.assign(standing_.size(), 0);
    lastTile_ = otherTile_ = NO_TILE;
    cols_ = rows_ = 0;
    shared_ = false;
    if (standing_.empty()) return;
    constexpr int MOST_CELLS = 128;  // along an axis, whatever the tiles' sizes
    float minX = std::numeric_limits<float>::max(), minZ = minX, smallest = minX;
    float maxX = std::numeric_limits<float>::lowest(), maxZ = maxX, biggestHalf = 0;
    for (const Tile& t : standing_) {
        minX = std::min(minX, t.center.x);
        maxX = std::max(maxX, t.center.x);
        minZ = std::min(minZ, t.center.z);
        maxZ = std::max(maxZ, t.center.z);
        smallest = std::min({smallest, t.halfX * 2.0f, t.halfZ * 2.0f});
        biggestHalf = std::max({biggestHalf, t.halfX, t.halfZ});
    }
    const float extent = std::max(maxX - minX, maxZ - minZ);
    cellSize_ = std::max({smallest, extent / static_cast<float>(MOST_CELLS), 1e-3f});
    // Middles half a cell in from the grid's edge, so those of a field laid out in a grid sit mid-cell.
    x0_ = minX - cellSize_ * 0.5f;
    z0_ = minZ - cellSize_ * 0.5f;
    cols_ = std::clamp(static_cast<int>((maxX - x0_) / cellSize_) + 1, 1, MOST_CELLS + 2);
    rows_ = std::clamp(static_cast<int>((maxZ - z0_) / cellSize_) + 1, 1, MOST_CELLS + 2);
    // A point a tile covers lies at most half the tile from its middle, and the cells of two values that
    // far apart differ by at most this many (one more for the rounding).
    reach_ = static_cast<int>(biggestHalf / cellSize_) + 1;
    cellTile_.assign(static_cast<std::size_t>(cols_) * static_cast<std::size_t>(rows_), NO_TILE);
    for (std::size_t t = 0; t < standing_.size(); ++t) {
        const Tile& tile = standing_[t];
        std::uint32_t& slot =
            cellTile_[static_cast<std::size_t>(CellOf(tile.center.z, z0_, cellSize_, rows_)) *
                          static_cast<std::size_t>(cols_) +
                      static_cast<std::size_t>(CellOf(tile.center.x, x0_, cellSize_, cols_))];
        if (slot != NO_TILE) shared_ = true;
        slot = static_cast<std::uint32_t>(t);
    }
}

bool GroundMap::Unfile(const Tile& tile) {
    // A grid of one tile a cell holds each standing tile in the cell of its middle and nowhere else but
    // the two last found: emptying those takes it out. The cells' sizes and reach stay those of the tiles
    // filed, which are no smaller than the rest's, so every tile that covers a point is still looked at.
    if (shared_ || cols_ == 0 || !std::isfinite(tile.center.x) || !std::isfinite(tile.center.z)) return false;
    std::uint32_t& slot = cellTile_[static_cast<std::size_t>(CellOf(tile.center.z, z0_, cellSize_, rows_)) *
                                        static_cast<std::size_t>(cols_) +
                                    static_cast<std::size_t>(CellOf(tile.center.x, x0_, cellSize_, cols_))];
    if (slot == NO_TILE) return false;
    const Tile& filed = standing_[slot];
    if (!eng::SameBits(filed.center.x, tile.center.x) || !eng::SameBits(filed.center.z, tile.center.z) ||
        !eng::SameBits(filed.halfX, tile.halfX) || !eng::SameBits(filed.halfZ, tile.halfZ))
        return false;
    unfiled_[slot] = 1;
    if (lastTile_ == slot) lastTile_ = NO_TILE;
    if (otherTile_ == slot) otherTile_ = NO_TILE;
    slot = NO_TILE;
    return true;
}

int GroundMap::LevelAtElsewhere(const eng::Vec3& point, float margin) const {
    const auto covers = [&](const Tile& tile) { return Covers(tile, point, margin); };
    // After the tiles the last looks found (LevelAt), the one filed in the point's cell, then those around
    // it.
    // A point that is not a number is covered by every tile, as the test above reads.
    if (shared_ || std::isnan(point.x) || std::isnan(point.z)) {
        for (std::size_t t = 0; t < standing_.size(); ++t)
            if (!unfiled_[t] && covers(standing_[t])) return 2;
    } else if (cols_ > 0) {
        const int col = CellOf(point.x, x0_, cellSize_, cols_);
        const int row = CellOf(point.z, z0_, cellSize_, rows_);
        const auto found = [&](int c, int r) {
            const std::uint32_t t = cellTile_[static_cast<std::size_t>(r) * static_cast<std::size_t>(cols_) +
                                              static_cast<std::size_t>(c)];
            if (t == NO_TILE || !covers(standing_[t])) return false;
            otherTile_ = lastTile_;
            lastTile_ = t;
            return true;
        };
        if (found(col, row)) return 2;
        for (int r = std::max(row - reach_, 0); r <= std::min(row + reach_, rows_ - 1); ++r)
            for (int c = std::max(col - reach_, 0); c <= std::min(col + reach_, cols_ - 1); ++c)
                if ((c != col || r != row) && found(c, r)) return 2;
    }
    for (const Tile& tile : warned_)
        if (covers(tile)) return 1;
    return 0;
}

int GroundMap::Clearance(const eng::Vec3& from, const eng::Vec3& dir, float step, int steps, float rim,
                         int need) const {
    int total = 0;
    for (int i = 1; i <= steps; ++i) {
        if (total + 2 * (steps - i + 1) < need) return total;
        // Tiles touch, so the rim only matters where no neighbour follows: the probe and the points beside
        // and ahead of it tell a seam between two tiles from an edge.
        const eng::Vec3 at = from + dir * (step * static_cast<float>(i));
        int level = LevelAt(at, 0.0f);
        if (level > 0) {
            // The lowest level of the four; off the ground at one, the others do not matter.
            const eng::Vec3 side(-dir.z * rim, 0, dir.x * rim);
            level = std::min(level, LevelAt(at + side, 0.0f));
            if (level > 0) level = std::min(level, LevelAt(at - side, 0.0f));
            if (level > 0) level = std::min(level, LevelAt(at + dir * rim, 0.0f));
        }
        if (level == 0) break;
        total += level;
    }
    return total;
}

}  // namespace app

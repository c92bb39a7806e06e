// Resting boxes sorted into square cells over the ground plane (x and z): a small query (a character's
// feet) meets the few boxes in the cells it covers instead of a whole row of tiles along one axis.
#pragma once
#include <cstdint>
#include <vector>

namespace eng {

class CellGrid {
public:
    struct Box {
        float minX = 0, maxX = 0, minZ = 0, maxZ = 0;
    };

    // Sorts the boxes in; their indices are what queries report. Cells are as wide as the median box
    // (larger when the boxes spread too far for MAX_CELLS); a box sits in every cell it covers.
    void Build(const std::vector<Box>& boxes);

    // Calls `found(index)` once for every box in the cells the rectangle covers (a superset of the boxes
    // it meets), in a fixed order.
    template <class F>
    void ForEachNear(const Box& query, F&& found) const {
        int x0, x1, z0, z1;
        if (!CellRange(query, x0, x1, z0, z1)) return;
        NextQuery();
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) {
                const std::size_t cell = static_cast<std::size_t>(z) * columns + static_cast<std::size_t>(x);
                for (std::uint32_t m = cellStart[cell]; m < cellStart[cell + 1]; ++m) {
                    const std::uint32_t index = members[m];
                    if (lastQuery[index] == queryStamp) continue;  // a box in several of these cells
                    lastQuery[index] = queryStamp;
                    found(index);
                }
            }
    }

    // Whether box `index`, moved to `box`, still covers exactly the cells it was sorted into, so queries
    // keep finding it without a new Build (a tile sinking straight down never leaves its cells).
    bool Keeps(std::uint32_t index, const Box& box) const;

    static constexpr int MAX_CELLS = 64 * 64;

private:
    // Inline: every trigger that meets the tiles asks once a step.
    bool CellRange(const Box& query, int& x0, int& x1, int& z0, int& z1) const {
        if (columns == 0) return false;
        // Wholly beside the grid: nothing there.
        if (query.maxX < originX || query.minX > endX || query.maxZ < originZ || query.minZ > endZ)
            return false;
        x0 = CellX(query.minX);
        x1 = CellX(query.maxX);
        z0 = CellZ(query.minZ);
        z1 = CellZ(query.maxZ);
        return true;
    }
    void NextQuery() const;
    static int FloorToInt(float v) {
        const int truncated = static_cast<int>(v);
        return truncated - (v < static_cast<float>(truncated) ? 1 : 0);
    }
    int CellX(float x) const {
        const int cell = RawCellX(x);
        return cell < 0 ? 0 : cell > columns - 1 ? columns - 1 : cell;
    }
    int CellZ(float z) const {
        const int cell = RawCellZ(z);
        return cell < 0 ? 0 : cell > rows - 1 ? rows - 1 : cell;
    }

    float originX = 0, originZ = 0, cellSize = 1, inverseCell = 1;
    float endX = 0, endZ = 0;  // the far edges of the last cells
    int columns = 0, rows = 0;
    std::vector<std::uint32_t> cellStart;  // per cell, where its members begin; one more at the end
    std::vector<std::uint32_t> members;    // box indices, cell after cell
    // Per box, the query that last reported it: bookkeeping of a query, so queries are const.
    mutable std::vector<std::uint32_t> lastQuery;
    struct Span {
        int x0 = 0, x1 = 0, z0 = 0, z1 = 0;
        Box built;  // the box as it was sorted in
    };
    std::vector<Span> spans;  // per box, the cells it was sorted into
    // Cell of a coordinate without clamping to the grid (beside it: below 0 or past the last cell).
    int RawCellX(float x) const { return FloorToInt((x - originX) * inverseCell); }
    int RawCellZ(float z) const { return FloorToInt((z - originZ) * inverseCell); }
    mutable std::uint32_t queryStamp = 0;
    std::vector<float> widths;          // reused by Build
    std::vector<std::uint32_t> filled;  // reused by Build
};

}  // namespace eng

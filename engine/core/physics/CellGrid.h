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
    bool CellRange(const Box& query, int& x0, int& x1, int& z0, int& z1) const;
    void NextQuery() const;
    int CellX(float x) const;
    int CellZ(float z) const;

    float originX = 0, originZ = 0, cellSize = 1, inverseCell = 1;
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
    int RawCellX(float x) const;
    int RawCellZ(float z) const;
    mutable std::uint32_t queryStamp = 0;
    std::vector<float> widths;          // reused by Build
    std::vector<std::uint32_t> filled;  // reused by Build
};

}  // namespace eng

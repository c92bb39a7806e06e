// Resting boxes sorted into square cells over x and z, and the few queries the trigger pass makes of them.
#include "engine/core/physics/CellGrid.h"

#include <algorithm>

namespace eng {

void CellGrid::Build(const std::vector<Box>& boxes) {
    columns = rows = 0;
    members.clear();
    cellStart.assign(1, 0);
    lastQuery.assign(boxes.size(), queryStamp);
    if (boxes.empty()) return;
    float minX = boxes[0].minX, maxX = boxes[0].maxX, minZ = boxes[0].minZ, maxZ = boxes[0].maxZ;
    widths.clear();
    for (const Box& b : boxes) {
        minX = std::min(minX, b.minX);
        maxX = std::max(maxX, b.maxX);
        minZ = std::min(minZ, b.minZ);
        maxZ = std::max(maxZ, b.maxZ);
        widths.push_back(std::max(b.maxX - b.minX, b.maxZ - b.minZ));
    }
    originX = minX;
    originZ = minZ;
    // Cells as wide as the typical box: one odd wide box sits in several cells instead of coarsening all.
    std::nth_element(widths.begin(), widths.begin() + widths.size() / 2, widths.end());
    cellSize = std::max(widths[widths.size() / 2], 1e-3f);
    // A few boxes spread far apart would make a sparse grid: grow the cells until it fits.
    while (true) {
        // Cells are found by multiplying with the inverse (a query per trigger and step); the grid's own
        // size is measured the same way, so the far edge falls in the last cell.
        inverseCell = 1.0f / cellSize;
        columns = static_cast<int>((maxX - minX) * inverseCell) + 1;
        rows = static_cast<int>((maxZ - minZ) * inverseCell) + 1;
        if (columns * rows <= MAX_CELLS) break;
        cellSize *= 2.0f;
    }
    endX = originX + cellSize * static_cast<float>(columns);
    endZ = originZ + cellSize * static_cast<float>(rows);
    const std::size_t cells = static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows);
    cellStart.assign(cells + 1, 0);
    const auto forEachCell = [&](const Box& b, auto&& f) {
        for (int z = CellZ(b.minZ); z <= CellZ(b.maxZ); ++z)
            for (int x = CellX(b.minX); x <= CellX(b.maxX); ++x)
                f(static_cast<std::size_t>(z) * columns + static_cast<std::size_t>(x));
    };
    for (const Box& b : boxes) forEachCell(b, [&](std::size_t cell) { ++cellStart[cell + 1]; });
    for (std::size_t c = 0; c < cells; ++c) cellStart[c + 1] += cellStart[c];
    members.resize(cellStart[cells]);
    filled.assign(cellStart.begin(), cellStart.end() - 1);
    for (std::uint32_t i = 0; i < boxes.size(); ++i)
        forEachCell(boxes[i], [&](std::size_t cell) { members[filled[cell]++] = i; });
    spans.resize(boxes.size());
    for (std::size_t i = 0; i < boxes.size(); ++i)
        spans[i] = {CellX(boxes[i].minX), CellX(boxes[i].maxX), CellZ(boxes[i].minZ), CellZ(boxes[i].maxZ),
                    boxes[i]};
}

bool CellGrid::Keeps(std::uint32_t index, const Box& box) const {
    if (index >= spans.size()) return false;
    const Span& s = spans[index];
    // Most moves keep the box where it was over the ground (a tile sinking straight down).
    if (box.minX == s.built.minX && box.maxX == s.built.maxX && box.minZ == s.built.minZ &&
        box.maxZ == s.built.maxZ)
        return true;
    // Outside the grid a box is never in the cells a query looks at, so the raw cells must match.
    return RawCellX(box.minX) == s.x0 && RawCellX(box.maxX) == s.x1 && RawCellZ(box.minZ) == s.z0 &&
           RawCellZ(box.maxZ) == s.z1;
}

void CellGrid::NextQuery() const {
    if (++queryStamp == 0) {  // after four billion queries: start the marks afresh
        std::fill(lastQuery.begin(), lastQuery.end(), 0u);
        queryStamp = 1;
    }
}

}  // namespace eng

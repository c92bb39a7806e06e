// The cell grid reports every box a query meets exactly once, however boxes straddle cells, and stays
// within its cell budget when a few boxes lie far apart.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "engine/core/physics/CellGrid.h"

namespace eng {
namespace {

bool Meet(const CellGrid::Box& a, const CellGrid::Box& b) {
    return a.minX <= b.maxX && b.minX <= a.maxX && a.minZ <= b.maxZ && b.minZ <= a.maxZ;
}

std::vector<int> Reported(CellGrid& grid, const CellGrid::Box& query, std::size_t count) {
    std::vector<int> times(count, 0);
    grid.ForEachNear(query, [&](std::uint32_t i) { ++times[i]; });
    return times;
}

TEST(CellGrid, ReportsEveryBoxAQueryMeetsOnceAndFewOthersOverTiles) {
    // A field of 2 × 2 tiles with a little margin, as the arena has them, plus one odd wider box.
    std::vector<CellGrid::Box> boxes;
    for (int x = -6; x <= 6; ++x)
        for (int z = -6; z <= 6; ++z)
            boxes.push_back({x * 2.0f - 1.04f, x * 2.0f + 1.04f, z * 2.0f - 1.04f, z * 2.0f + 1.04f});
    boxes.push_back({-3.0f, 4.0f, 0.5f, 1.5f});
    CellGrid grid;
    grid.Build(boxes);
    std::mt19937 random(5);
    std::uniform_real_distribution<float> at(-16.0f, 16.0f), size(0.1f, 3.0f);
    for (int q = 0; q < 300; ++q) {
        const float x = at(random), z = at(random), w = size(random), d = size(random);
        const CellGrid::Box query{x, x + w, z, z + d};
        const std::vector<int> times = Reported(grid, query, boxes.size());
        int reported = 0;
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            ASSERT_LE(times[i], 1) << "box " << i;
            if (Meet(boxes[i], query)) {
                ASSERT_EQ(times[i], 1) << "box " << i << " query " << q;
            }
            reported += times[i];
        }
        EXPECT_LE(reported, 40);  // a few cells' worth, not a whole row of the field
    }
    // Beside the field entirely.
    const std::vector<int> none = Reported(grid, {40, 41, 40, 41}, boxes.size());
    EXPECT_EQ(std::count(none.begin(), none.end(), 1), 0);
}

TEST(CellGrid, FarApartBoxesGrowTheCellsAndAnEmptyGridReportsNothing) {
    std::vector<CellGrid::Box> boxes = {{0, 1, 0, 1}, {10000, 10001, 10000, 10001}, {5000, 5001, 0, 1}};
    CellGrid grid;
    grid.Build(boxes);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const std::vector<int> times = Reported(grid, boxes[i], boxes.size());
        EXPECT_EQ(times[i], 1);
    }
    CellGrid empty;
    empty.Build({});
    int calls = 0;
    empty.ForEachNear({0, 1, 0, 1}, [&](std::uint32_t) { ++calls; });
    EXPECT_EQ(calls, 0);
}

// A box moved within the cells it covers is still found by queries without a new build; one that leaves
// them (or the grid) is not kept.
TEST(CellGrid, KeepsABoxOnlyWhileItCoversTheSameCells) {
    // Tiles 2.08 wide every 2 units, as the arena lays them: the cells are 2.08 wide from x, z = -1.04,
    // so the tile at (2, 2) covers cells 0 and 1 both ways.
    std::vector<CellGrid::Box> boxes;
    for (int x = 0; x < 4; ++x)
        for (int z = 0; z < 4; ++z)
            boxes.push_back({x * 2.0f - 1.04f, x * 2.0f + 1.04f, z * 2.0f - 1.04f, z * 2.0f + 1.04f});
    CellGrid grid;
    grid.Build(boxes);
    struct Case {
        const char* name;
        CellGrid::Box box;
        bool kept;
    };
    const Case cases[] = {
        {"where it was (sinking moves it along y only)", {0.96f, 3.04f, 0.96f, 3.04f}, true},
        {"nudged within its cells", {1.01f, 3.09f, 0.91f, 2.99f}, true},
        {"into the next column", {1.10f, 3.18f, 0.96f, 3.04f}, false},
        {"into the row before", {0.96f, 3.04f, -1.20f, 0.88f}, false},
        {"beside the grid", {12.0f, 14.08f, 0.96f, 3.04f}, false},
    };
    const std::uint32_t index = 1 * 4 + 1;  // the tile at (2, 2)
    for (const Case& c : cases) EXPECT_EQ(grid.Keeps(index, c.box), c.kept) << c.name;
    EXPECT_FALSE(grid.Keeps(static_cast<std::uint32_t>(boxes.size()), boxes[0])) << "an index never built";
}

}  // namespace
}  // namespace eng

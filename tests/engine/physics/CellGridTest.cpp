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

}  // namespace
}  // namespace eng

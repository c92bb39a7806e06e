// The pilot's ground map answers as a look at every tile does: on seams, rims, holes, warned tiles,
// tiles of mixed sizes and points off the field; its runs of probes stop early only where that cannot
// change a choice.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "app/GroundMap.h"

namespace {
using app::GroundMap;
using Tile = GroundMap::Tile;

// Every tile looked at: the best level of those that cover the point.
int LookAtEvery(const std::vector<Tile>& tiles, const eng::Vec3& p, float margin) {
    int level = 0;
    for (const Tile& t : tiles)
        if (!(std::abs(p.x - t.center.x) > t.halfX - margin || std::abs(p.z - t.center.z) > t.halfZ - margin))
            level = std::max(level, t.warned ? 1 : 2);
    return level;
}

GroundMap Map(const std::vector<Tile>& tiles) {
    GroundMap map;
    map.FileStanding(tiles);
    for (const Tile& t : tiles)
        if (t.warned) map.AddWarned(t);
    return map;
}

// A field of 2 by 2 tiles side by side, with holes and warned tiles among them.
std::vector<Tile> LaidOutField() {
    std::vector<Tile> tiles;
    for (int i = -6; i <= 6; ++i)
        for (int j = -5; j <= 5; ++j) {
            if (i * i + j * j > 30 || (i == 1 && j == 2) || (i == -3 && j == 0))
                continue;  // round, two holes
            tiles.push_back({eng::Vec3(2.0f * i, 0, 2.0f * j), 1.0f, 1.0f, (i + j) % 5 == 0});
        }
    return tiles;
}

// Each point of a fine raster (seams and rims fall on it exactly), and random ones, in the order a run
// of probes takes them, at both margins the pilot uses and one more.
void ExpectSameEverywhere(const std::vector<Tile>& tiles) {
    const GroundMap map = Map(tiles);
    std::mt19937 random(7);
    std::uniform_real_distribution<float> anywhere(-16.0f, 16.0f);
    int covered = 0;
    for (const float margin : {0.0f, 0.35f, 1.0f}) {
        for (float x = -16.0f; x <= 16.0f; x += 0.25f)
            for (float z = -16.0f; z <= 16.0f; z += 0.25f) {
                const eng::Vec3 p(x, 0, z);
                ASSERT_EQ(map.LevelAt(p, margin), LookAtEvery(tiles, p, margin))
                    << x << ", " << z << " " << margin;
                covered += LookAtEvery(tiles, p, margin) > 0;
            }
        for (int i = 0; i < 20000; ++i) {
            const eng::Vec3 p(anywhere(random), 0, anywhere(random));
            ASSERT_EQ(map.LevelAt(p, margin), LookAtEvery(tiles, p, margin))
                << p.x << ", " << p.z << " " << margin;
        }
    }
    EXPECT_GT(covered, 1000);  // the raster did reach the tiles
}

TEST(GroundMapTest, AnswersAsEveryTileLookedAtOnAFieldLaidOutInAGrid) {
    ExpectSameEverywhere(LaidOutField());
}

TEST(GroundMapTest, AnswersAsEveryTileLookedAtWithTilesOfMixedSizesAndOverlaps) {
    std::vector<Tile> tiles = LaidOutField();
    tiles.push_back({eng::Vec3(9.0f, 0, 9.0f), 3.0f, 1.5f, false});    // big, off the lattice
    tiles.push_back({eng::Vec3(0.5f, 0, 0.5f), 0.25f, 0.25f, false});  // small, over another
    tiles.push_back({eng::Vec3(-13.3f, 0, 0.7f), 1.0f, 1.0f, false});  // offset at the edge
    ExpectSameEverywhere(tiles);
    // A sinking tile moves: the map reads the warned tiles where they are given now.
    GroundMap map = Map(tiles);
    map.ClearWarned();
    map.AddWarned({eng::Vec3(30.0f, 0, 30.0f), 1.0f, 1.0f, true});
    EXPECT_EQ(map.LevelAt(eng::Vec3(30.5f, 0, 29.5f), 0.0f), 1);
    EXPECT_EQ(map.LevelAt(eng::Vec3(2.0f, 0, 0.0f), 0.0f), 2);
    EXPECT_EQ(map.LevelAt(eng::Vec3(0.0f, 0, 0.0f), 0.0f), 0);  // warned in the layout, no longer given
}

TEST(GroundMapTest, EmptyOrWarnedOnlyGroundAndPointsThatAreNotNumbers) {
    const GroundMap none = Map({});
    EXPECT_EQ(none.LevelAt(eng::Vec3(0), 0.0f), 0);
    const std::vector<Tile> warned = {{eng::Vec3(0), 1.0f, 1.0f, true}};
    EXPECT_EQ(Map(warned).LevelAt(eng::Vec3(0.5f, 0, -1.0f), 0.0f), 1);
    EXPECT_EQ(Map(warned).LevelAt(eng::Vec3(1.5f, 0, 0.0f), 0.0f), 0);
    const std::vector<Tile> field = LaidOutField();
    const GroundMap map = Map(field);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const eng::Vec3& p : {eng::Vec3(nan, 0, 0), eng::Vec3(0, 0, nan), eng::Vec3(nan, 0, nan)}) {
        EXPECT_EQ(map.LevelAt(p, 0.0f), LookAtEvery(field, p, 0.0f));
        EXPECT_EQ(map.LevelAt(p, 0.0f), 2);  // no comparison with it holds, so none rules a tile out
    }
}

// Tiles taken out one by one leave a map that answers as one filed anew with the rest, everywhere and for
// points that are not numbers, down to no standing tile at all; a tile the map does not hold is refused.
TEST(GroundMapTest, TilesTakenOutAnswerAsTheRestFiledAnew) {
    std::vector<Tile> rest;
    for (const Tile& t : LaidOutField())
        if (!t.warned) rest.push_back(t);
    GroundMap map;
    map.FileStanding(rest);
    EXPECT_FALSE(map.Unfile({eng::Vec3(0.5f, 0, 0), 1.0f, 1.0f, false}));  // off its tile's middle
    std::mt19937 random(5);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    while (!rest.empty()) {
        const std::size_t out = std::uniform_int_distribution<std::size_t>(0, rest.size() - 1)(random);
        const eng::Vec3 middle = rest[out].center;
        ASSERT_EQ(map.LevelAt(middle, 0.0f), 2);  // the tile last found, just before it goes
        ASSERT_TRUE(map.Unfile(rest[out]));
        EXPECT_FALSE(map.Unfile(rest[out]));  // already out
        rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(out));
        GroundMap fresh;
        fresh.FileStanding(rest);
        ASSERT_EQ(map.LevelAt(middle, 0.0f), fresh.LevelAt(middle, 0.0f)) << rest.size() << " left";
        if (rest.size() % 9 != 0 && rest.size() > 2) continue;
        for (float x = -14.0f; x <= 14.0f; x += 0.25f)
            for (float z = -12.0f; z <= 12.0f; z += 0.25f)
                ASSERT_EQ(map.LevelAt(eng::Vec3(x, 0, z), 0.0f), fresh.LevelAt(eng::Vec3(x, 0, z), 0.0f))
                    << x << ", " << z << " with " << rest.size() << " left";
        EXPECT_EQ(map.LevelAt(eng::Vec3(nan, 0, 0), 0.0f), fresh.LevelAt(eng::Vec3(nan, 0, 0), 0.0f));
    }
    EXPECT_EQ(map.LevelAt(eng::Vec3(0, 0, 0), 0.0f), 0);
    GroundMap shared;  // two tiles in one cell: it cannot tell which to take out
    shared.FileStanding({{eng::Vec3(0), 1.0f, 1.0f, false}, {eng::Vec3(0.1f, 0, 0), 1.0f, 1.0f, false}});
    EXPECT_FALSE(shared.Unfile({eng::Vec3(0), 1.0f, 1.0f, false}));
}

// A run of probes that stops once it cannot reach what is asked of it answers less than that exactly when
// the whole run does, and the same as the whole run otherwise: over warned tiles, holes, edges and seams.
TEST(GroundMapTest, ClearanceThatStopsEarlyDecidesAsTheWholeRun) {
    const GroundMap map = Map(LaidOutField());
    std::mt19937 random(11);
    std::uniform_real_distribution<float> anywhere(-13.0f, 13.0f), turn(0.0f, 6.2831853f);
    int stopped = 0, partial = 0;
    for (int i = 0; i < 4000; ++i) {
        const eng::Vec3 from(anywhere(random), 0, anywhere(random));
        const float a = turn(random);
        const eng::Vec3 dir(std::cos(a), 0, std::sin(a));
        const int whole = map.Clearance(from, dir, 0.45f, 6, 0.35f);
        ASSERT_GE(whole, 0);
        ASSERT_LE(whole, 12);
        partial += whole > 0 && whole < 12;
        for (int need = 0; need <= 13; ++need) {
            const int early = map.Clearance(from, dir, 0.45f, 6, 0.35f, need);
            if (whole >= need) {
                ASSERT_EQ(early, whole) << i << " need " << need;
            } else {
                ASSERT_LT(early, need) << i << " need " << need;
                stopped += early != whole;
            }
        }
    }
    EXPECT_GT(partial, 400);  // the runs did meet warned tiles and edges
    EXPECT_GT(stopped, 400);  // and many stopped before their end
}

}  // namespace

// The footing under a fighter: firm in the middle, near the edge within a stride of a drop, warned on a
// warned tile, off beyond the tiles; and a sunk tile counts as a drop.
#include <gtest/gtest.h>

#include "arena/GroundFooting.h"
#include "chara/PlayerMarker.h"

using Skirmora::GroundFooting;
using Footing = GroundFooting::Footing;

TEST(GroundFooting, ReadsTheTilesAroundTheFeet) {
    constexpr float STRIDE = 1.0f;
    // A 3 x 3 block of 2 x 2 tiles around the origin (x and z from -3 to 3), the east middle one warned.
    std::vector<GroundFooting::Tile> tiles;
    for (int x = -1; x <= 1; ++x)
        for (int z = -1; z <= 1; ++z) tiles.push_back({{2.0f * x, 2.0f * z}, {1, 1}, x == 1 && z == 0});
    struct Case {
        const char* what;
        eng::Vec2 at;
        Footing expected;
    };
    const Case cases[] = {
        {"the middle", {0, 0}, Footing::Firm},
        {"on the seam between two tiles", {-1, 1}, Footing::Firm},
        {"a stride and a bit from the west rim", {-1.9f, 0}, Footing::Firm},
        {"half a stride from the west rim", {-2.5f, 0}, Footing::NearEdge},
        {"close to the north rim", {0, 2.5f}, Footing::NearEdge},
        {"on the warned tile, even in its middle", {2, 0}, Footing::Warned},
        {"beside the warned tile, which still stands", {0.5f, 0}, Footing::Firm},
        {"past the rim", {3.5f, 0}, Footing::Off},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(GroundFooting::Of(c.at, tiles, STRIDE), c.expected);
    }
    // The tile north of the middle has sunk: the middle is next to a drop now.
    tiles.erase(tiles.begin() + 5);  // x 0, z 1
    EXPECT_EQ(GroundFooting::Of({0, 0.5f}, tiles, STRIDE), Footing::NearEdge);
}

TEST(GroundFooting, TheMarkerWarnsNearAnEdgeAndOnAWarnedTileOnly) {
    using Skirmora::PlayerMarker;
    EXPECT_FALSE(PlayerMarker::WarnsFor(Footing::Firm));
    EXPECT_TRUE(PlayerMarker::WarnsFor(Footing::NearEdge));
    EXPECT_TRUE(PlayerMarker::WarnsFor(Footing::Warned));
    // In the air (knocked back, falling) the ring keeps its colour; the fall speaks for itself.
    EXPECT_FALSE(PlayerMarker::WarnsFor(Footing::Off));
}

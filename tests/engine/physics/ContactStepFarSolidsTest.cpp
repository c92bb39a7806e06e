// In steps where every fixed solid is looked at anew (one joined or left the world), the tiles under each
// character still hold it up, at either end of the field and riding a sinking tile.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/physics/PhysicsWorld.h"
#include "support/ArenaBodies.h"

namespace eng {
namespace {

constexpr float STEP = 0.02f;
using testing_support::AddChara;
using testing_support::AddTile;

// Three characters far apart along x and z, each on its own tile (the middle one's sinking), among tiles
// nobody reaches. A far tile joins or leaves every step, so each step looks at every solid, and every
// step must find the tiles under all three: the first, the last and the one between.
TEST(ContactStepFarSolidsTest, TilesNearAnyCharacterHoldItInStepsThatLookAtEverySolid) {
    PhysicsWorld world;
    ASSERT_TRUE(world.UsesOwnStep());
    const std::vector<glm::vec3> spots = {{-30.0f, 0.0f, -12.0f}, {4.0f, 0.0f, 3.0f}, {30.0f, 0.0f, 12.0f}};
    std::vector<BodyId> charas;
    BodyId sinking{};
    for (std::size_t i = 0; i < spots.size(); ++i) {
        const BodyId tile = AddTile(world, spots[i]);
        if (i == 1) sinking = tile;
        charas.push_back(AddChara(world, spots[i] + glm::vec3(0.0f, 0.05f, 0.0f)));
    }
    for (float x = -20.0f; x <= 20.0f; x += 10.0f) AddTile(world, {x, 0.0f, 40.0f});
    BodyId coming{};
    float sunk = 0.0f;
    for (int step = 0; step < 150; ++step) {
        if (coming.value) {
            world.DestroyBody(coming);
            coming = {};
        } else {
            coming = AddTile(world, {0.0f, 0.0f, -40.0f});
        }
        if (step >= 50 && step < 100) {  // the middle tile sinks a second, carrying its character down
            sunk += 0.004f;
            world.SetPosition(sinking, spots[1] - glm::vec3(0.0f, 0.25f + sunk, 0.0f));
        }
        world.Step(STEP);
    }
    for (std::size_t i = 0; i < charas.size(); ++i) {
        SCOPED_TRACE(i);
        const glm::vec3 p = world.Position(charas[i]);
        const float top = i == 1 ? -sunk : 0.0f;
        EXPECT_NEAR(p.y, top, 0.03f) << "stands on its tile";
        EXPECT_NEAR(p.x, spots[i].x, 1e-3f);
        EXPECT_NEAR(p.z, spots[i].z, 1e-3f);
    }
}

}  // namespace
}  // namespace eng

// Resting solids posed between steps (the field's tiles are static boxes): turned, resized, set aside or
// posed again and again, each is sensed and stood on as it is now, told once per change.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/PhysicsWorldFixture.h"

namespace eng {
namespace {
using namespace physics_test;

const glm::quat UNTURNED(1.0f, 0.0f, 0.0f, 0.0f);
const glm::quat EIGHTH_TURN = glm::angleAxis(glm::radians(45.0f), glm::vec3(0.0f, 1.0f, 0.0f));
const ColliderDesc TILE_BOX = ColliderDesc::Box({1.0f, 0.25f, 1.0f});

struct RestingSolidTest : PhysicsWorldTest {
    // A tile as the field has them: a static body with one box, its top face at y = 0.
    ColliderId StaticTile(BodyId& body, glm::vec3 at, std::uint64_t userId, ColliderDesc box = TILE_BOX) {
        body = Body(BodyType::Static, at + glm::vec3(0.0f, -0.25f, 0.0f));
        box.layer = FIELD_LAYER;
        return Add(body, box, userId, false);
    }
    // A small sensor resting just into the tops of the tiles at `at`.
    void Sensor(glm::vec3 at, std::uint64_t userId) {
        const BodyId body = Body(BodyType::Static, at);
        Add(body, ColliderDesc::Sphere(0.05f), userId, true);
    }
};

// The sensor sits 1.3 along x from the tile's centre: outside the unturned box (half-width 1), inside it
// turned an eighth (its corner reaches 1.41), and inside it widened. Every change is told once, and a
// tile posed back before the next step tells nothing.
TEST_F(RestingSolidTest, TileTurnedOrResizedBetweenStepsIsSensedAsItIsNow) {
    BodyId tile;
    const ColliderId box = StaticTile(tile, {0.0f, 0.0f, 0.0f}, 100);
    BodyId neighbour;
    StaticTile(neighbour, {6.0f, 0.0f, 0.0f}, 101);
    Sensor({1.3f, -0.02f, 0.0f}, 1);
    world.Step(STEP);
    ASSERT_EQ(Describe(world.TriggerEvents()), "");

    ColliderDesc wide = ColliderDesc::Box({1.5f, 0.25f, 1.5f});
    wide.layer = FIELD_LAYER;
    wide.userId = 100;
    ColliderDesc usual = TILE_BOX;
    usual.layer = FIELD_LAYER;
    usual.userId = 100;
    const glm::vec3 home(0.0f, -0.25f, 0.0f);
    struct Change {
        const char* name;
        std::function<void()> apply;
        const char* seen;
    };
    const std::vector<Change> changes = {
        {"turned an eighth", [&] { world.SetRotation(tile, EIGHTH_TURN); }, "enter 1-100 "},
        {"turned back", [&] { world.SetRotation(tile, UNTURNED); }, "exit 1-100 "},
        {"widened", [&] { world.UpdateCollider(box, wide); }, "enter 1-100 "},
        {"narrowed", [&] { world.UpdateCollider(box, usual); }, "exit 1-100 "},
        {"posed away and back",
         [&] {
             world.SetPose(tile, {0.0f, -0.25f, 9.0f}, EIGHTH_TURN);
             world.SetPose(tile, home, UNTURNED);
         },
         ""},
        {"turned and moved up, then only moved",
         [&] {
             world.SetPose(tile, home + glm::vec3(0.0f, 0.5f, 0.0f), EIGHTH_TURN);
             world.SetPose(tile, home, EIGHTH_TURN);
         },
         "enter 1-100 "},
        {"sunk while turned", [&] { world.SetPosition(tile, home - glm::vec3(0.0f, 0.2f, 0.0f)); },
         "exit 1-100 "},
    };
    for (const Change& change : changes) {
        change.apply();
        world.Step(STEP);
        EXPECT_EQ(Describe(world.TriggerEvents()), change.seen) << change.name;
        EXPECT_EQ(StepsSeen(3), "") << change.name << ": nothing more while it rests";
    }
}

// A tile set aside into other cells in the same step as another tile leaves the field is found at its
// new place, and no longer at its old one.
TEST_F(RestingSolidTest, TileSetAsideWhileAnotherLeavesIsSensedWhereItIsNow) {
    std::vector<BodyId> tiles(9);
    for (int i = 0; i < 9; ++i) StaticTile(tiles[i], {(i % 3) * 2.0f, 0.0f, (i / 3) * 2.0f}, 100 + i);
    Sensor({0.0f, -0.02f, 0.0f}, 1);    // on tile 100
    Sensor({20.0f, -0.02f, 20.0f}, 2);  // beside the field
    world.Step(STEP);
    ASSERT_EQ(Describe(world.TriggerEvents()), "enter 1-100 ");

    world.DestroyBody(tiles[8]);
    world.SetPosition(tiles[0], {20.0f, -0.25f, 20.0f});
    world.Step(STEP);
    EXPECT_EQ(Describe(world.TriggerEvents()), "exit 1-100 enter 2-100 ");
    EXPECT_EQ(StepsSeen(3), "");
    world.SetPosition(tiles[0], {0.0f, -0.25f, 0.0f});
    world.Step(STEP);
    EXPECT_EQ(Describe(world.TriggerEvents()), "exit 2-100 enter 1-100 ");
}

// More tiles than the world keeps spare records for, posed and then taken away before the next step: the
// step forgets them (their records are freed) and still finds a tile laid afterwards.
TEST_F(RestingSolidTest, TilesPosedAndTakenAwayBeforeTheStepAreForgotten) {
    std::vector<BodyId> tiles(300);
    for (int i = 0; i < 300; ++i) StaticTile(tiles[i], {(i % 20) * 2.0f, 0.0f, (i / 20) * 2.0f}, 100 + i);
    Sensor({0.0f, -0.02f, 0.0f}, 1);
    world.Step(STEP);
    ASSERT_EQ(Describe(world.TriggerEvents()), "enter 1-100 ");
    for (int i = 0; i < 300; ++i) world.SetPosition(tiles[i], {(i % 20) * 2.0f, -0.3f, (i / 20) * 2.0f});
    for (const BodyId tile : tiles) world.DestroyBody(tile);
    EXPECT_EQ(StepsSeen(2), "");
    BodyId laid;
    StaticTile(laid, {0.0f, 0.0f, 0.0f}, 900);
    EXPECT_EQ(StepsSeen(2), "enter 1-900 ");
}

// A character standing 1.3 from a static tile's centre is held up by the tile turned under it between
// steps, and falls once it is turned back, in the arena's step as in Bullet's.
TEST(RestingSolidContactTest, CharacterStandsOnATileWhereItIsTurnedNow) {
    for (const bool general : {false, true}) {
        SCOPED_TRACE(general ? "Bullet's step" : "arena step");
        PhysicsWorld world;
        world.UseGeneralStep(general);
        BodyDesc tileDesc;
        tileDesc.type = BodyType::Static;
        tileDesc.position = {0.0f, -0.25f, 0.0f};
        const BodyId tile = world.CreateBody(tileDesc);
        ColliderDesc box = TILE_BOX;
        box.layer = FIELD_LAYER;
        world.AddCollider(tile, box);
        world.Step(STEP);  // the tile rests, placed by a pass

        world.SetRotation(tile, EIGHTH_TURN);
        BodyDesc charaDesc;
        charaDesc.position = {1.3f, 0.0f, 0.0f};
        charaDesc.lockRotation = glm::bvec3(true);
        const BodyId chara = world.CreateBody(charaDesc);
        ColliderDesc feet = ColliderDesc::Sphere(0.1f);
        feet.center = {0.0f, 0.1f, 0.0f};
        world.AddCollider(chara, feet);
        for (int i = 0; i < 25; ++i) world.Step(STEP);
        EXPECT_NEAR(world.Position(chara).y, 0.0f, 0.02f) << "on the turned tile's corner";

        world.SetRotation(tile, UNTURNED);
        for (int i = 0; i < 25; ++i) world.Step(STEP);
        EXPECT_LT(world.Position(chara).y, -0.5f) << "nothing under it any more";
    }
}

}  // namespace
}  // namespace eng

// The dropping schedule: warning times, sinking, the last tile, uneven and empty groups, StopDropping,
// and the count of tile changes readers watch.
#include <nlohmann/json.hpp>

#include "arena/FieldController.h"
#include "engine/core/base/Random.h"
#include "engine/core/base/Trace.h"
#include "engine/core/physics/Colliders.h"
#include "engine/core/render/MeshRenderer.h"
#include "support/Harness.h"

using namespace eng;
using namespace Skirmora;
using testing_support::EngineTest;
using testing_support::StepFrames;

namespace {
// Runs the field's dropping schedule on small hand-built fields and checks it through the trace.
// The fixture collects each trace line as JSON; Build makes tiles and start points and initializes
// the controller, and the tests start the battle, step frames at 30 a second and compare the times
// and tile names in the events. Tiles are picked at random, so tests find the warned tile by its
// name in the trace.
class Field : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // A fixed seed makes the random picks the same on every run.
        Random::Seed(3);
        Trace::SetSink([this](const std::string& line) { events.push_back(nlohmann::json::parse(line)); });
    }
    void TearDown() override {
        // The sink holds a pointer to this fixture, so it has to be removed before the fixture
        // goes away.
        Trace::SetSink(nullptr);
        EngineTest::TearDown();
    }
    // Makes one group per entry, where 0 gives an empty group. Tile numbers run on across groups:
    // {2, 2} gives Tile0 and Tile1, then Tile2 and Tile3.
    FieldController* Build(const std::vector<int>& groupSizes, int startPoints = 3) {
        auto* root = GameObject::Create("Field");
        auto* field = root->AddComponent<FieldController>();
        int n = 0;
        for (int size : groupSizes) {
            FieldController::GroundGroup group;
            for (int i = 0; i < size; ++i) {
                auto* tile = GameObject::Create("Tile" + std::to_string(n++), &root->transform());
                tile->AddComponent<MeshRenderer>()->SetMaterial(
                    std::make_shared<Material>(Material::Solid("ground", Color::White())));
                group.groundTrs.emplace_back(tile);
            }
            field->groundGroups.push_back(group);
        }
        for (int i = 0; i < startPoints; ++i)
            field->startPointTrs.emplace_back(
                GameObject::Create("Start" + std::to_string(i), &root->transform()));
        // Comes last, when the groups and start points are all in place.
        field->Initialize();
        return field;
    }
    // Keeps the order in which the events were traced, so the k-th warning can be paired with the
    // k-th sinking.
    std::vector<double> Times(const std::string& event) const {
        std::vector<double> t;
        for (auto& e : events)
            if (e["event"] == event) t.push_back(e["t"].get<double>());
        return t;
    }
    std::vector<nlohmann::json> events;
};
}  // namespace

TEST_F(Field, TilesAreWarnedEveryFortyFiveOverNSecondsAndTheLastNeverDrops) {
    struct Case {
        std::vector<int> groups;
        int warned;
    };
    // The expected count is the number of tiles less one: 4 + 1 + 5 gives 9. In {3, 0, 2} the
    // empty group takes no turn, so five tiles give 4 warnings.
    for (const Case& c : std::vector<Case>{{{1}, 0}, {{2}, 1}, {{4, 1, 5}, 9}, {{3, 0, 2}, 4}}) {
        SCOPED_TRACE(testing::PrintToString(c.groups));
        // Each case needs the clock back at its start, because the expected times below count from
        // there.
        EngineTest::SetUp();
        events.clear();
        Trace::SetSink([this](const std::string& line) { events.push_back(nlohmann::json::parse(line)); });
        FieldController* field = Build(c.groups);
        const double start = 1.0 / 30.0;
        field->StartBattle();
        // Long enough for any field: with N tiles the last warning comes at (N - 2) * 45 / N
        // seconds and sinking 5 s later. For ten tiles that is 36 s and 41 s.
        StepFrames(30 * 50);
        const auto warned = Times("tile_warned");
        ASSERT_EQ(static_cast<int>(warned.size()), c.warned);
        const double interval = 45.0 / field->TotalGroundCount();
        for (size_t k = 0; k < warned.size(); ++k) EXPECT_NEAR(warned[k], start + k * interval, 0.05) << k;
        const auto sinking = Times("tile_sinking");
        // Sizes must match before the loop indexes both lists.
        ASSERT_EQ(sinking.size(), warned.size());
        for (size_t k = 0; k < sinking.size(); ++k) EXPECT_NEAR(sinking[k] - warned[k], 5.0, 0.05);
    }
}

TEST_F(Field, GroupsDropInTheirOrderAndWarnedTilesGetTheCautionOverlay) {
    FieldController* field = Build({2, 2});
    field->StartBattle();
    // Four tiles give a warning every 11.25 s, so 25 s takes in all three, at about 0, 11.25 and
    // 22.5 s.
    StepFrames(30 * 25);
    std::vector<std::string> order;
    for (auto& e : events)
        if (e["event"] == "tile_warned") order.push_back(e["tile"]);
    ASSERT_EQ(order.size(), 3u);
    // Within a group the order is random; only the order of the groups is fixed.
    EXPECT_TRUE((order[0] == "Tile0" || order[0] == "Tile1") && (order[1] == "Tile0" || order[1] == "Tile1"));
    EXPECT_TRUE(order[2] == "Tile2" || order[2] == "Tile3");
    auto* tile = field->transform().FindPath(order[0]);
    const auto& materials = tile->gameObject().GetComponent<MeshRenderer>()->materials();
    // The overlay is added after the tile's own material, and it is still there although this tile
    // has long been sinking.
    ASSERT_EQ(materials.size(), 2u);
    EXPECT_EQ(materials[1], field->CautionMaterial());
}

TEST_F(Field, SinkingMovesAtTheDropSpeedAndStopDroppingFreezesIt) {
    FieldController* field = Build({2});
    Transform* first = nullptr;
    field->StartBattle();
    StepFrames(30 * 5 + 1 + 30);  // warned at once, sinking for about a second
    // With two tiles only one is ever warned, so the loop finds a single tile.
    for (auto& e : events)
        if (e["event"] == "tile_warned") first = field->transform().FindPath(e["tile"].get<std::string>());
    ASSERT_NE(first, nullptr);
    const float y = first->position().y;
    // Tiles start at height 0, so one second of sinking at 2.5 units a second ends near -2.5.
    EXPECT_NEAR(y, -2.5f, 0.1f);
    field->StopDropping();
    StepFrames(30);
    EXPECT_FLOAT_EQ(first->position().y, y);
}

TEST_F(Field, ASinkingTileStopsCollidingOnlyOnceItsTopPassesTheReachFloor) {
    FieldController* field = Build({2});
    // Build makes tiles without colliders. A box of height 1 puts the top 0.5 above the tile's
    // position.
    for (auto& group : field->groundGroups)
        for (auto& tile : group.groundTrs) tile->AddComponent<BoxCollider>()->SetSize({2, 1, 2});
    field->SetReachFloor(-3.0f);
    // Later counts are compared with this one, so changes made while building do not matter.
    const unsigned changes = field->GroundChangeCount();
    field->StartBattle();
    StepFrames(30 * 5 + 1);                              // the warned tile starts to sink
    EXPECT_EQ(field->GroundChangeCount(), changes + 2);  // warned, then sinking
    Transform* tile = nullptr;
    for (auto& e : events)
        if (e["event"] == "tile_warned") tile = field->transform().FindPath(e["tile"].get<std::string>());
    ASSERT_NE(tile, nullptr);
    auto* box = tile->gameObject().GetComponent<BoxCollider>();
    // 40 frames at 2.5 units a second sink the tile by about 3.3, which leaves the top above the
    // floor at -3.
    StepFrames(40);  // top at about -2.8: still within reach
    EXPECT_GT(tile->position().y + 0.5f, -3.0f);
    EXPECT_TRUE(box->enabled());
    EXPECT_EQ(field->GroundChangeCount(), changes + 2);  // moving on is no news
    StepFrames(10);                                      // top at about -3.6
    EXPECT_FALSE(box->enabled());
    const float y = tile->position().y;
    StepFrames(30);
    EXPECT_NEAR(tile->position().y, y - 2.5f, 0.1f);     // still sinking in sight
    EXPECT_EQ(field->GroundChangeCount(), changes + 3);  // it left reach once
    for (auto& group : field->groundGroups)
        for (auto& other : group.groundTrs)
            if (&other->transform() != tile) {
                // The tile that was never warned must keep its collider.
                EXPECT_TRUE(other->GetComponent<BoxCollider>()->enabled());
            }
}

TEST_F(Field, StartPointsAreShuffledWithOneForThePlayer) {
    FieldController* field = Build({1}, 5);
    ASSERT_NE(field->PlayerStartPointTr(), nullptr);
    auto enemies = field->EnemyStartPointTrs();
    EXPECT_EQ(enemies.size(), 4u);
    // The player's point is left out of the enemies' list, so no enemy starts where the player
    // does.
    for (Transform* e : enemies) EXPECT_NE(e, field->PlayerStartPointTr());
}

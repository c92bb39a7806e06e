// Field templates by address: every shipped layout loads as tiles, groups and start points matching its
// file; tiles are ground the physics can find; broken layouts fail naming the file and the place.
#include <gmock/gmock.h>

#include <nlohmann/json.hpp>

#include "GameSetup.h"
#include "arena/FieldController.h"
#include "arena/FieldTemplates.h"
#include "engine/core/physics/Colliders.h"
#include "engine/core/physics/Physics.h"
#include "engine/core/render/MeshRenderer.h"
#include "master/MasterDataManager.h"
#include "support/AssetFolder.h"

using namespace eng;
using namespace Skirmora;
using testing::HasSubstr;
using testing_support::AssetFolderTest;
using testing_support::EngineTest;
using testing_support::StepFrames;

namespace {

// Fixture for the layouts that ship with the game. A test takes its addresses from the field
// master table or names one, builds the field with InstantiateNow, and reads the same JSON a
// second time through Layout, so the built objects are compared with the raw file and not with the
// loader's own reading of it.
class ShippedFields : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The reset comes before the registration here, and every later reset in these tests is
        // likewise followed by a new registration before anything loads.
        AssetStore::ResetForTests();
        GameSetup::RegisterContentKinds();
    }
    // Undoes SetUp in reverse: the store is reset while the engine is still up.
    void TearDown() override {
        AssetStore::ResetForTests();
        EngineTest::TearDown();
    }
    // Loading is a task, so one frame is stepped before its result is taken; a load needing more
    // than that frame fails the expectation with its address.
    static GameObject* InstantiateNow(const std::string& address) {
        auto task = AssetStore::Load<ObjectTemplate>(address);
        StepFrames(1);
        EXPECT_TRUE(task.IsCompleted()) << address;
        return task.Result()->Instantiate();
    }
    // Turns an address into a file by dropping all up to the first slash: "Field/Square" reads
    // "fields/Square.json". An address without a slash is used whole, since npos + 1 wraps to 0.
    static nlohmann::json Layout(const std::string& address) {
        std::string text, error;
        EXPECT_TRUE(
            AssetPaths::ReadText("fields/" + address.substr(address.find('/') + 1) + ".json", text, error))
            << error;
        return nlohmann::json::parse(text);
    }
};

TEST_F(ShippedFields, EveryFieldMatchesItsLayout) {
    const MasterDataManager master = MasterDataManager::LoadFromAssets();
    // Without a lower bound an empty table would let the loop below pass without checking a single
    // field.
    ASSERT_GE(master.FieldMaster().size(), 5u);
    const int fieldLayer = Physics::NameToLayer("Field");
    for (const auto& row : master.FieldMaster()) {
        SCOPED_TRACE(row.ResourceName());
        const nlohmann::json layout = Layout(row.ResourceName());
        GameObject* root = InstantiateNow(row.ResourceName());
        ASSERT_NE(root, nullptr);
        auto* field = root->GetComponent<FieldController>();
        ASSERT_NE(field, nullptr);

        // Sizes are asserted, not just expected, because the loops below use one index for both
        // the field and the layout.
        ASSERT_EQ(field->groundGroups.size(), layout["groups"].size());
        for (size_t g = 0; g < layout["groups"].size(); ++g) {
            const auto& names = layout["groups"][g];
            ASSERT_EQ(field->groundGroups[g].groundTrs.size(), names.size());
            for (size_t i = 0; i < names.size(); ++i) {
                // Order counts as well as membership: the tile at place i of group g must carry
                // the name at the same place in the file.
                GameObject* tile = field->groundGroups[g].groundTrs[i].get();
                ASSERT_NE(tile, nullptr);
                EXPECT_EQ(tile->name(), names[i].get<std::string>());
                EXPECT_EQ(tile->tag(), "Field");
                EXPECT_EQ(tile->layer(), fieldLayer);
                EXPECT_NE(tile->GetComponent<BoxCollider>(), nullptr);
                EXPECT_EQ(tile->GetComponent<Rigidbody>(), nullptr);
                auto* renderer = tile->GetComponent<MeshRenderer>();
                ASSERT_NE(renderer, nullptr);
                // Puts the tile's top at height 0: a mesh reaching 0.5 above its origin needs its
                // tile at y -0.5. The sum ignores scale, so it holds for unscaled, upright tiles.
                EXPECT_NEAR(tile->transform().position().y + renderer->mesh->BoundsMax().y, 0.0f, 1e-4f);
            }
        }
        Transform* grounds = root->transform().Find("Grounds");
        ASSERT_NE(grounds, nullptr);
        // Counts the tiles as objects under "Grounds", apart from the groups, so a surplus or lost
        // tile shows even when the groups match.
        EXPECT_EQ(static_cast<size_t>(grounds->childCount()), layout["tiles"].size());

        ASSERT_EQ(field->startPointTrs.size(), layout["startPoints"].size());
        for (size_t i = 0; i < field->startPointTrs.size(); ++i) {
            const Vec3 p = field->startPointTrs[i]->transform().position();
            // A start point in the file is a pair [x, z], so its entry 1 is compared with z, and
            // the height is expected to be 0.
            EXPECT_FLOAT_EQ(p.x, layout["startPoints"][i][0].get<float>());
            EXPECT_FLOAT_EQ(p.y, 0.0f);
            EXPECT_FLOAT_EQ(p.z, layout["startPoints"][i][1].get<float>());
        }
        field->Initialize();
        EXPECT_EQ(field->TotalGroundCount(), static_cast<int>(layout["tiles"].size()));
    }
}

// Nobody starts looking into the void: every start point faces the middle of its field (to within half a
// facing step) with ground two strides ahead (the ring's middle is a hole, across which it looks).
TEST_F(ShippedFields, EveryStartFacesTheMiddleWithGroundAhead) {
    const MasterDataManager master = MasterDataManager::LoadFromAssets();
    for (const auto& row : master.FieldMaster()) {
        SCOPED_TRACE(row.ResourceName());
        const nlohmann::json layout = Layout(row.ResourceName());
        const float halfX = layout["tileSize"][0].get<float>() * 0.5f;
        const float halfZ = layout["tileSize"][2].get<float>() * 0.5f;
        // The middle is the mean of the tile centres, not the centre of the outline, so a side
        // with more tiles pulls it over.
        Vec2 middle(0);
        for (const auto& tile : layout["tiles"])
            middle += Vec2(tile["x"].get<float>(), tile["z"].get<float>());
        middle /= static_cast<float>(layout["tiles"].size());
        // Takes each tile as an upright box of tileSize around its centre, edges included,
        // whatever the layout's shape; height plays no part.
        const auto onGround = [&](Vec3 p) {
            for (const auto& tile : layout["tiles"])
                if (std::abs(p.x - tile["x"].get<float>()) <= halfX &&
                    std::abs(p.z - tile["z"].get<float>()) <= halfZ)
                    return true;
            return false;
        };
        GameObject* root = InstantiateNow(row.ResourceName());
        auto* field = root->GetComponent<FieldController>();
        for (const auto& point : field->startPointTrs) {
            const Transform& t = point->transform();
            const Vec2 toMiddle = middle - Vec2(t.position().x, t.position().z);
            // A start almost on the middle has no useful direction to it, and normalizing a zero
            // vector would give no number to compare.
            if (glm::length(toMiddle) < 0.5f) continue;
            const Vec2 facing(t.forward().x, t.forward().z);
            // The dot product of two unit vectors is the cosine of the angle between them, so
            // greater means closer. The limit is half a step plus 0.001 radians, about 0.06
            // degrees, for rounding at the exact halfway angle.
            EXPECT_GT(glm::dot(glm::normalize(facing), glm::normalize(toMiddle)),
                      std::cos(glm::radians(FieldTemplates::FACING_STEP * 0.5f) + 1e-3f))
                << point->name();
            for (float ahead : {1.0f, 2.0f})
                EXPECT_TRUE(onGround(t.position() + t.forward() * ahead)) << point->name() << " " << ahead;
        }
    }
}

// Angles run from +z towards +x. From (-5, -1) the middle lies at about 79 degrees, which rounds
// to 90; from (4, 5) it lies at about -141, which rounds to -135. Straight back must come out as
// 180, not -180, and a point on the middle itself gives 0.
TEST(FieldStartFacing, TurnsToTheMiddleInWholeSteps) {
    struct Case {
        Vec2 point;
        float expected;
    };
    for (const Case& c : {Case{{0, -5}, 0}, Case{{-5, 0}, 90}, Case{{0, 5}, 180}, Case{{5, 0}, -90},
                          Case{{-5, -5}, 45}, Case{{-5, -1}, 90}, Case{{4, 5}, -135}, Case{{0, 0}, 0}})
        EXPECT_FLOAT_EQ(FieldTemplates::StartFacing(c.point, {0, 0}), c.expected)
            << c.point.x << "," << c.point.y;
}

TEST_F(ShippedFields, TilesAreGroundForACastAgainstTheFieldLayer) {
    GameObject* root = InstantiateNow("Field/Square");
    StepFrames(1);  // colliders enter the world before the next step
    RaycastHit hit;
    ASSERT_TRUE(
        Physics::SphereCast({0.0f, 3.0f, 0.0f}, 0.2f, {0, -1, 0}, 10.0f, Physics::LayerMask("Field"), hit));
    // The hit point is where the sphere touches the tile, so it lies at the top, 0, and not at the
    // sphere's centre 0.2 higher.
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
    EXPECT_TRUE(hit.collider->gameObject().CompareTag("Field"));
    // Ties the hit to the field built here, which the tag alone would not do.
    EXPECT_TRUE(hit.collider->transform().IsChildOf(&root->transform()));
    // A cast beside the arena finds nothing.
    EXPECT_FALSE(
        Physics::SphereCast({40.0f, 3.0f, 0.0f}, 0.2f, {0, -1, 0}, 10.0f, Physics::LayerMask("Field"), hit));
}

TEST_F(ShippedFields, WarnedTileShowsTheBlinkingStripedCaution) {
    auto* field = InstantiateNow("Field/Ring")->GetComponent<FieldController>();
    field->Initialize();
    field->StartBattle();
    int warned = 0;
    for (const auto& group : field->groundGroups)
        for (const auto& tile : group.groundTrs) {
            const auto& materials = tile->GetComponent<MeshRenderer>()->materials();
            // The caution is a second material laid over the tile's own, so the number of
            // materials tells a warned tile from the rest. No frame is stepped after StartBattle:
            // the warning must be there at once.
            if (materials.size() != 2) continue;
            ++warned;
            const Material& caution = *materials[1];
            EXPECT_EQ(caution.color, Color::FromRgb(0xFF5A3C, 0.55f));
            EXPECT_EQ(caution.blend, MaterialBlend::Transparent);
            EXPECT_GT(caution.stripeWidth, 0.0f);
            EXPECT_EQ(caution.blinkFrequency, 4.0f);
        }
    // One tile over all groups together, not one for each group.
    EXPECT_EQ(warned, 1);
}

// Fixture with a catalog of its own holding the single address "Field/Bad"; each test writes the
// file behind it and registers the content kinds before loading.
class BrokenFields : public AssetFolderTest {
protected:
    void SetUp() override {
        AssetFolderTest::SetUp();
        WriteCatalog(R"({"entries":{"Field/Bad":{"kind":"field","file":"fields/Bad.json"}}})");
    }
};

// One way to break a layout. The groups and start points are raw JSON text pasted into an
// otherwise valid file, and expected is the part of the message naming the place, with indices
// from 0: /groups/1/1 is the second name of the second group.
struct BrokenCase {
    const char* what;
    std::string groups;
    std::string startPoints;
    const char* expected;
};

TEST_F(BrokenFields, FailNamingTheFileAndThePlace) {
    const BrokenCase cases[] = {
        {"unknown tile", R"([["A"], ["B", "C"]])", "[[0, 0]]", "/groups/1/1: no tile named \"C\""},
        {"empty group", R"([["A"], []])", "[[0, 0]]", "/groups/1: an empty ground group"},
        {"tile twice", R"([["A", "B"], ["A"]])", "[[0, 0]]",
         "/groups/1/0: tile \"A\" is already in /groups/0"},
        {"no groups", "[]", "[[0, 0]]", "/groups: a field needs at least one ground group"},
        {"no start points", R"([["A", "B"]])", "[]", "/startPoints: a field needs at least one start point"},
        {"start point", R"([["A", "B"]])", "[[0, 0, 0]]", "/startPoints/0: expected [x, z]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases load the same address, so the store is reset before each one to make it read
        // the newly written file.
        AssetStore::ResetForTests();
        GameSetup::RegisterContentKinds();
        WriteFile("fields/Bad.json", R"({"tileSize": [2, 1, 2], "shape": "box",
            "tiles": [{"name": "A", "x": 0, "z": 0}, {"name": "B", "x": 2, "z": 0}],
            "groups": )" + c.groups + R"(, "startPoints": )" +
                                         c.startPoints + "}");
        auto task = AssetStore::Load<ObjectTemplate>("Field/Bad");
        StepFrames(1);
        // A failed load must count as completed too; its message is read only after this.
        ASSERT_TRUE(task.IsCompleted());
        const std::string failure = FailureOf(task);
        EXPECT_THAT(failure, HasSubstr("fields/Bad.json"));
        EXPECT_THAT(failure, HasSubstr(c.expected));
    }
}

TEST_F(BrokenFields, SyntaxErrorsAndBadShapesAreNamed) {
    GameSetup::RegisterContentKinds();
    WriteFile("fields/Bad.json", "{\"tileSize\": [2, 1, 2],\n \"shape\": hex}");
    auto syntax = AssetStore::Load<ObjectTemplate>("Field/Bad");
    StepFrames(1);
    EXPECT_THAT(FailureOf(syntax), HasSubstr("line 2, column"));

    AssetStore::ResetForTests();
    GameSetup::RegisterContentKinds();
    // The lists are empty as well, which is an error in itself for groups and start points, yet
    // the message must still name the shape.
    WriteFile("fields/Bad.json",
              R"({"tileSize": [2, 1, 2], "shape": "round", "tiles": [], "groups": [], "startPoints": []})");
    auto shape = AssetStore::Load<ObjectTemplate>("Field/Bad");
    StepFrames(1);
    EXPECT_THAT(FailureOf(shape), HasSubstr("/shape: expected \"box\" or \"hex\", not \"round\""));
}

}  // namespace

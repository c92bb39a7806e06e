// The resting-tile index may answer a ground probe only where the sphere cast itself hits: compared with
// the cast over a field with gaps, tile edges, heights around the tops, moved and switched-off tiles.
#include <vector>

#include "arena/FieldController.h"
#include "arena/GroundIndex.h"
#include "support/CombatFixture.h"

using namespace Skirmora;
using testing_support::CombatTest;
using testing_support::StepFrames;

namespace {

constexpr float RADIUS = 0.25f;

class GroundIndexTest : public CombatTest {
protected:
    // A 5 x 4 lattice of 2 x 2 tiles with tops at 0, two of them missing, under one field object.
    FieldController* Field(eng::Quat turn = eng::Quat(1, 0, 0, 0)) {
        auto* fieldObject = eng::GameObject::Create("Field");
        fieldObject->transform().SetRotation(turn);
        auto* field = fieldObject->AddComponent<FieldController>();
        FieldController::GroundGroup group;
        for (int i = 0; i < 5; ++i)
            for (int j = 0; j < 4; ++j) {
                if ((i == 2 && j == 1) || (i == 4 && j == 3)) continue;
                eng::GameObject* tile = Tile({2.0f * static_cast<float>(i), 0, 2.0f * static_cast<float>(j)});
                tile->transform().SetParent(&fieldObject->transform(), false);
                tile->transform().SetLocalPosition(
                    {2.0f * static_cast<float>(i), -0.5f, 2.0f * static_cast<float>(j)});
                group.groundTrs.emplace_back(tile);
            }
        field->groundGroups.push_back(group);
        StepFrames(2);  // the physics has the tiles where they rest
        return field;
    }

    static bool Cast(const eng::Vec3& from, float distance) {
        eng::RaycastHit hit;
        return eng::Physics::SphereCast(from, RADIUS, eng::Vec3(0, -1, 0), distance,
                                        eng::Physics::LayerMask("Field"), hit);
    }

    struct Tally {
        int sure = 0;
        int hits = 0;
    };
    // Every probe the index is sure of must be a hit of the cast.
    static Tally Compare(const GroundIndex& index) {
        Tally tally;
        for (float x = -1.5f; x <= 10.5f; x += 0.125f)
            for (float z = -1.5f; z <= 8.5f; z += 0.125f)
                for (float y : {-0.3f, 0.2495f, 0.2505f, 0.5f, 0.75f, 1.2495f, 1.2505f, 3.0f})
                    for (float distance : {1.0f, 10.0f}) {
                        const eng::Vec3 from(x, y, z);
                        const bool sure = index.SurelyHits(from, RADIUS, distance);
                        const bool hit = Cast(from, distance);
                        tally.sure += sure;
                        tally.hits += hit;
                        if (sure && !hit) {
                            ADD_FAILURE() << "sure of ground the cast misses at " << x << "," << y << "," << z
                                          << " reach " << distance;
                            return tally;
                        }
                    }
        return tally;
    }
};

}  // namespace

TEST_F(GroundIndexTest, SureOnlyWhereTheCastHitsAndSoForMostHits) {
    FieldController* field = Field();
    GroundIndex index;
    index.Build(*field);
    const Tally tally = Compare(index);
    EXPECT_GT(tally.hits, 0);
    EXPECT_GT(tally.sure * 3, tally.hits);  // the index answers a good share of them without a cast
}

TEST_F(GroundIndexTest, AMovedOrSwitchedOffTileIsLeftToTheCast) {
    FieldController* field = Field();
    GroundIndex index;
    index.Build(*field);
    const eng::Vec3 overSinking(2, 0.5f, 2), overOff(6, 0.5f, 4), overRenamedLayer(0, 0.5f, 6);
    for (const eng::Vec3& p : {overSinking, overOff, overRenamedLayer})
        EXPECT_TRUE(index.SurelyHits(p, RADIUS, 1));
    auto tileAt = [&](float x, float z) -> eng::GameObject* {
        for (const auto& ref : field->groundGroups[0].groundTrs)
            if (ref->transform().position().x == x && ref->transform().position().z == z) return ref.get();
        return nullptr;
    };
    // Moved this frame, before the physics has seen it: the index no longer vouches for it.
    tileAt(2, 2)->transform().Translate({0, -0.75f, 0});
    tileAt(6, 4)->GetComponent<eng::BoxCollider>()->SetEnabled(false);
    EXPECT_FALSE(index.SurelyHits(overSinking, RADIUS, 1));
    EXPECT_FALSE(index.SurelyHits(overOff, RADIUS, 1));
    tileAt(0, 6)->SetLayer(0);
    EXPECT_FALSE(index.SurelyHits(overRenamedLayer, RADIUS, 1));
    StepFrames(2);
    Compare(index);
}

TEST_F(GroundIndexTest, ATurnedFieldIsNotIndexed) {
    FieldController* field = Field(eng::QuatFromEulerDegrees(0, 10, 0));
    GroundIndex index;
    index.Build(*field);
    EXPECT_EQ(Compare(index).sure, 0);
}

// A tile the pilot looks at answers as a look from scratch does, bit for bit, through every change a tile
// can go through: moves of its own and of its parent, scale, a new parent, the box's size and middle, a
// zero changing sign, being switched off, warned, sinking and destroyed.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/TileLook.h"
#include "support/Harness.h"

namespace {
using namespace eng;
using app::GroundMap;
using app::TileLook;
using testing_support::EngineTest;

class TileLookTest : public EngineTest {
protected:
    GameObject* MakeTile(const std::string& name, Transform* parent, const Vec3& at) {
        auto* tile = GameObject::Create(name, parent);
        tile->transform().SetPosition(at);
        tile->AddComponent<BoxCollider>()->SetSize(Vec3(2, 1, 2));
        tile->AddComponent<MeshRenderer>()->SetMaterial(material);
        return tile;
    }
    // The held look and the one from scratch agree on whether the tile is seen, and on all of its view
    // when it is; a tile found sinking stays out of sight.
    static void ExpectSame(TileLook& look, GameObject* tile, const std::string& step) {
        GroundMap::Tile fresh;
        bool sinking = false;
        const bool seenFresh =
            TileLook::LookAfresh(tile, tile ? tile->GetComponent<BoxCollider>() : nullptr,
                                 tile ? tile->GetComponent<MeshRenderer>() : nullptr, fresh, sinking);
        const bool seen = look.Look();
        ASSERT_EQ(seen, seenFresh) << step;
        if (sinking) {
            EXPECT_TRUE(look.sunk()) << step;
        }
        if (!seen) return;
        const GroundMap::Tile& held = look.view();
        EXPECT_TRUE(eng::SameBits(held.center, fresh.center)) << step;
        EXPECT_EQ(std::memcmp(&held.halfX, &fresh.halfX, sizeof(float)), 0) << step;
        EXPECT_EQ(std::memcmp(&held.halfZ, &fresh.halfZ, sizeof(float)), 0) << step;
        EXPECT_EQ(held.warned, fresh.warned) << step;
    }
    std::shared_ptr<Material> material =
        std::make_shared<Material>(Material::Solid("ground", Color::White()));
};

TEST_F(TileLookTest, AnswersAsALookFromScratchThroughEveryChange) {
    auto* field = GameObject::Create("Field");
    auto* other = GameObject::Create("OtherField");
    other->transform().SetPosition(Vec3(5, 0, -3));
    other->transform().SetLocalScale(Vec3(1.5f, 1, 0.5f));
    GameObject* tile = MakeTile("Tile", &field->transform(), Vec3(1, -0.5f, 2));
    GameObject* still = MakeTile("Still", &field->transform(), Vec3(-3, -0.5f, 0));
    TileLook look(tile), stillLook(still);
    auto* box = tile->GetComponent<BoxCollider>();
    const std::vector<std::pair<std::string, std::function<void()>>> steps = {
        {"as built", [] {}},
        {"looked at again unchanged", [] {}},
        {"moved", [&] { tile->transform().SetPosition(Vec3(1.25f, -0.5f, 2)); }},
        {"parent moved", [&] { field->transform().Translate(Vec3(0.5f, 0, -0.25f)); }},
        {"parent scaled", [&] { field->transform().SetLocalScale(Vec3(2, 1, 1.5f)); }},
        {"own scale", [&] { tile->transform().SetLocalScale(Vec3(0.5f, 1, 1)); }},
        {"new parent", [&] { tile->transform().SetParent(&other->transform(), false); }},
        {"box grown", [&] { box->SetSize(Vec3(3, 1, 2)); }},
        {"box middle moved", [&] { box->SetCenter(Vec3(0.5f, 0, 0)); }},
        {"box middle a negative zero", [&] { box->SetCenter(Vec3(-0.0f, 0, 0)); }},
        {"switched off", [&] { tile->SetActive(false); }},
        {"switched on", [&] { tile->SetActive(true); }},
        {"box off", [&] { box->SetEnabled(false); }},
        {"box on", [&] { box->SetEnabled(true); }},
        {"warned",
         [&] {
             tile->GetComponent<MeshRenderer>()->SetMaterials({material, material});
         }},
        {"sinking a little", [&] { tile->transform().Translate(Vec3(0, -0.2f, 0)); }},
        {"sunk below the field", [&] { tile->transform().Translate(Vec3(0, -1.0f, 0)); }},
        {"still sunk", [] {}},
    };
    for (const auto& [name, change] : steps) {
        change();
        ExpectSame(look, tile, name);
        ExpectSame(stillLook, still, name + " (the tile beside)");
    }
    EXPECT_TRUE(look.sunk());
    EXPECT_FALSE(stillLook.sunk());
    GameObject::DestroyImmediate(still);
    EXPECT_FALSE(stillLook.Look());
    EXPECT_EQ(stillLook.object(), nullptr);
}

}  // namespace

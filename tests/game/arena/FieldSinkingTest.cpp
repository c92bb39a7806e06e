// Sinking tiles: the shortcuts (one drop for all tiles, exact looks at a tile's top only near the floor)
// must leave every tile bit for bit where the plain way leaves it, switched off on the same frame, whatever
// moves the floor, the field or a tile; headless, a tile below reach stays put.
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "arena/FieldController.h"
#include "engine/core/base/Random.h"
#include "engine/core/physics/Colliders.h"
#include "engine/core/render/MeshRenderer.h"
#include "support/Harness.h"

using namespace eng;
using namespace Skirmora;
using testing_support::EngineTest;

namespace {

struct Case {
    const char* name;
    float floor;
    Vec3 fieldScale{1, 1, 1};
    float fieldTurnDegrees = 0;
    // Called before each frame with the frame's number; may move the floor, the field or a tile.
    std::function<void(int, FieldController&)> before = [](int, FieldController&) {};
    // Frame time of frame k (a window's frames are uneven).
    std::function<float(int)> dt = [](int) { return 1.0f / 30.0f; };
};

class FieldSinking : public EngineTest {
protected:
    // Every tile's collider state and exact local position after each frame, one line a tile.
    std::vector<std::string> Play(const Case& c, bool plain, bool skipPresentation = false) {
        EngineTest::SetUp();
        Loop::SetPresentationSkipped(skipPresentation);
        Random::Seed(5);
        auto* root = GameObject::Create("Field");
        root->transform().SetLocalScale(c.fieldScale);
        root->transform().SetLocalRotation(QuatFromEulerDegrees(0, c.fieldTurnDegrees, 0));
        auto* field = root->AddComponent<FieldController>();
        FieldController::GroundGroup group;
        for (int i = 0; i < 4; ++i) {
            auto* tile = GameObject::Create("Tile" + std::to_string(i), &root->transform());
            tile->transform().SetLocalPosition({2.0f * static_cast<float>(i), 0, 0});
            tile->AddComponent<MeshRenderer>()->SetMaterial(
                std::make_shared<Material>(Material::Solid("ground", Color::White())));
            auto* box = tile->AddComponent<BoxCollider>();
            box->SetSize({2, 1.0f + 0.25f * static_cast<float>(i), 2});
            box->SetCenter({0, -0.1f * static_cast<float>(i), 0});
            group.groundTrs.emplace_back(tile);
        }
        field->groundGroups.push_back(group);
        field->startPointTrs.emplace_back(GameObject::Create("Start", &root->transform()));
        field->Initialize();
        field->SetReachFloor(c.floor);
        field->SetSinkingThePlainWay(plain);
        field->StartBattle();
        std::vector<std::string> log;
        for (int frame = 0; frame < 30 * 50; ++frame) {
            c.before(frame, *field);
            Loop::Frame(c.dt(frame));
            for (const auto& ref : group.groundTrs) {
                const Vec3 p = ref->transform().localPosition();
                std::uint32_t bits[3];
                std::memcpy(bits, &p, sizeof bits);
                log.push_back(std::to_string(frame) + " " + ref->name() + " " +
                              (ref->GetComponent<BoxCollider>()->enabled() ? "in" : "out") + " " +
                              std::to_string(bits[0]) + "," + std::to_string(bits[1]) + "," +
                              std::to_string(bits[2]));
            }
        }
        Loop::SetPresentationSkipped(false);
        return log;
    }
};

Transform* Tile(FieldController& field, int i) {
    return field.transform().FindPath("Tile" + std::to_string(i));
}

}  // namespace

TEST_F(FieldSinking, TheShortcutsLeaveEveryTileAsThePlainWayDoes) {
    const std::vector<Case> cases = {
        {"steady floor", -3.0f},
        {"floor at a top's resting height", 0.5f},
        {"no floor", -std::numeric_limits<float>::infinity()},
        {"scaled and turned field", -4.0f, {2, 0.5f, 2}, 30.0f},
        {"floor raised and lowered while tiles sink",
         -8.0f,
         {1, 1, 1},
         0,
         [](int frame, FieldController& f) {
             if (frame == 400) f.SetReachFloor(-2.0f);
             if (frame == 700) f.SetReachFloor(-30.0f);
             if (frame == 900) f.SetReachFloor(-12.0f);
         }},
        {"field lowered and lifted while tiles sink",
         -6.0f,
         {1, 1, 1},
         0,
         [](int frame, FieldController& f) {
             if (frame == 170 || frame == 520) f.transform().Translate({0, -2.0f, 0});
             if (frame == 800) f.transform().Translate({0, 3.0f, 0});
         }},
        {"sinking tiles pushed down and put back up by other code",
         -6.0f,
         {1, 1, 1},
         0,
         [](int frame, FieldController& f) {
             if (frame % 97 == 0)
                 for (int i = 0; i < 4; ++i) {
                     Transform* t = Tile(f, i);
                     const float y = t->localPosition().y;
                     if (y < -0.5f)
                         t->SetLocalPosition(t->localPosition() + Vec3(0, y < -4.0f ? 2.5f : -1.5f, 0));
                 }
         }},
        {"uneven frames",
         -5.0f,
         {1, 1, 1},
         0,
         [](int, FieldController&) {},
         [](int frame) { return frame % 7 == 0 ? 0.1f : (frame % 3 == 0 ? 0.0f : 1.0f / 61.0f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> plain = Play(c, true);
        const std::vector<std::string> fast = Play(c, false);
        ASSERT_EQ(plain.size(), fast.size());
        for (size_t i = 0; i < plain.size(); ++i) ASSERT_EQ(plain[i], fast[i]) << "line " << i;
    }
    // The cases must reach the floor at all: some tile left reach in the plain run of the steady case.
    const std::vector<std::string> steady = Play(cases[0], true);
    EXPECT_NE(steady.back().find(" out "), std::string::npos);
}

TEST_F(FieldSinking, WhereNothingIsDrawnATileBelowReachStaysPutAndTheRestMoveAsBefore) {
    const Case c{"steady floor", -3.0f};
    const std::vector<std::string> drawn = Play(c, false);
    const std::vector<std::string> headless = Play(c, false, true);
    ASSERT_EQ(drawn.size(), headless.size());
    size_t held = 0;
    for (size_t i = 0; i < drawn.size(); ++i) {
        const bool out = drawn[i].find(" out ") != std::string::npos;
        if (!out) {
            // Within reach a tile is exactly where it would be in the window.
            ASSERT_EQ(drawn[i], headless[i]) << "line " << i;
        } else if (drawn[i] != headless[i]) {
            ++held;
        }
    }
    EXPECT_GT(held, 0u);  // some tile did leave reach and was left where it was
    // Headless, a tile out of reach keeps the position it left reach at to the end.
    std::map<std::string, std::string> leftAt;  // tile name -> "out x,y,z"
    for (const std::string& line : headless) {
        const size_t name = line.find(' ') + 1;
        const size_t state = line.find(' ', name) + 1;
        if (line.compare(state, 3, "out") != 0) continue;
        const std::string tile = line.substr(name, state - 1 - name);
        auto [it, first] = leftAt.emplace(tile, line.substr(state));
        if (!first) {
            ASSERT_EQ(it->second, line.substr(state)) << line;
        }
    }
    EXPECT_FALSE(leftAt.empty());
}

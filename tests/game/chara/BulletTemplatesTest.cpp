// The "bullet" asset kind: every shipped bullet file builds a working bullet, and broken files name
// what is wrong.
#include <gmock/gmock.h>

#include <nlohmann/json.hpp>

#include "chara/BulletController.h"
#include "chara/BulletTemplates.h"
#include "engine/core/assets/AssetStore.h"
#include "engine/core/base/AssetPaths.h"
#include "engine/core/physics/Colliders.h"
#include "engine/core/render/MeshRenderer.h"
#include "engine/core/render/ParticleSystem.h"
#include "master/CharaMaster.h"
#include "support/Harness.h"

using namespace Skirmora;
using testing_support::StepFrames;

namespace {
// Checks the bullet asset kind from two sides. Shipped files are loaded through the asset store,
// by the names in the character table, and the bullets built from them are inspected part by part.
// Broken files are given as text straight to BulletTemplates::Parse, whose error must name the
// setting at fault. The store is reset before the kind is registered and again after each test, so
// nothing loaded passes from one test to the next.
class BulletKind : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        eng::AssetStore::ResetForTests();
        BulletTemplates::Register();
    }
    void TearDown() override {
        eng::AssetStore::ResetForTests();
        EngineTest::TearDown();
    }
};
}  // namespace

TEST_F(BulletKind, EveryCharacterHasAShippedBulletInItsColour) {
    const CharaMaster table = CharaMaster::LoadFromAssets();
    // An empty table would skip the loop and let the test pass without checking a bullet.
    ASSERT_FALSE(table.param.empty());
    for (const CharaMaster::Param& row : table.param) {
        SCOPED_TRACE(row.BulletResourceName());
        auto task = eng::AssetStore::Load<eng::ObjectTemplate>(row.BulletResourceName());
        StepFrames(1);
        ASSERT_TRUE(task.IsCompleted());
        std::shared_ptr<eng::ObjectTemplate> bulletTemplate = task.Result();

        eng::GameObject* bullet = bulletTemplate->Instantiate();
        EXPECT_TRUE(bullet->CompareTag("Bullet"));
        auto* body = bullet->GetComponent<eng::Rigidbody>();
        ASSERT_NE(body, nullptr);
        EXPECT_TRUE(body->isKinematic);
        auto* sphere = bullet->GetComponent<eng::SphereCollider>();
        ASSERT_NE(sphere, nullptr);
        EXPECT_TRUE(sphere->isTrigger());
        auto* controller = bullet->GetComponent<BulletController>();
        ASSERT_NE(controller, nullptr);
        // The bullet has not been initialized or charged yet, so its collider still has the radius
        // it was built with.
        EXPECT_FLOAT_EQ(controller->ColliderBasicRadius(), sphere->radius());
        // A bullet hands this template to the character it hits, which shows it as its damaged
        // effect.
        ASSERT_NE(controller->damagedParticleTemplate, nullptr);
        for (const char* effect : {"ChargeParticle", "ProjectileParticle", "HitParticle"}) {
            eng::Transform* node = bullet->transform().Find(effect);
            ASSERT_NE(node, nullptr) << effect;
            EXPECT_FALSE(node->gameObject().activeSelf()) << effect;  // hidden until used
            std::vector<eng::ParticleSystem*> emitters;
            // The nodes were just found switched off, so the search has to include inactive
            // objects to find their emitters.
            node->gameObject().GetComponentsInChildren<eng::ParticleSystem>(emitters, true);
            EXPECT_FALSE(emitters.empty()) << effect;
        }
        auto* orb =
            bullet->transform().Find("ChargeParticle")->gameObject().GetComponent<eng::MeshRenderer>();
        ASSERT_NE(orb, nullptr);
        EXPECT_EQ(orb->material()->color, *eng::Color::FromHex(row.BulletColor()));
        // Removed at once, so bullets do not pile up in the scene from row to row.
        eng::GameObject::DestroyImmediate(bullet);
    }
}

TEST_F(BulletKind, ABrokenFileNamesTheOffendingSetting) {
    // One emitter with no settings is the smallest effect used here; whatever it omits is
    // optional, as the last check shows.
    const std::string effect = R"({"emitters": [{}]})";
    // Builds a complete file in which only the charge effect and the extra text vary, so an error
    // can come only from those. The extra text lands between two keys and must bring its own
    // trailing comma.
    auto file = [&](const std::string& chargeEffect, const std::string& extra = "") {
        return R"({"colliderRadius": 0.3, )" + extra + R"("charge": )" + chargeEffect +
               R"(, "projectile": )" + effect + R"(, "hit": )" + effect + R"(, "damaged": )" + effect + "}";
    };
    struct Case {
        std::string bytes;
        std::string named;
    };
    // The two huge numbers fail at different stages. 1e300 fits a double but not a float, so it is
    // read and then refused as not finite; 1e400 exceeds even a double and is refused while the
    // text is read. Column 37 is where 1e400 begins: the text up to and including the space after
    // the lifeTime colon takes 36 characters.
    const Case cases[] = {
        {file(R"({"emitters": [{"sizee": [0.1, 0.2]}]})"), "/charge/emitters/0: unknown key \"sizee\""},
        {file(R"({"emitters": [{"colorStart": "blue"}]})"), "/charge/emitters/0/colorStart"},
        {file(R"({"emitters": [{"lifetime": 2}]})"), "/charge/emitters/0/lifetime: expected [min, max]"},
        {file(R"({"orb": {"radius": "big"}})"), "/charge/orb/radius: expected a number"},
        {file(effect, R"("lifeTime": "long", )"), "/lifeTime: expected a number"},
        {R"({"charge": {"emitters": []}})", "missing \"projectile\""},
        {file(R"({"emitters": [{"burstCount": 1e9}]})"), "/charge/emitters/0/burstCount: 1000000000"},
        {file(R"({"emitters": [{"shape": "cube"}]})"),
         "/charge/emitters/0/shape: expected one of point, sphere"},
        {file(R"({"emitters": [{"drag": 1e300}]})"), "/charge/emitters/0/drag: expected a finite number"},
        {file(effect, R"("lifeTime": 1e400, )"),
         "line 1, column 37 (/lifeTime): the number 1e400 is out of range"},
        {R"({"charge": )", "parse error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named);
        try {
            BulletTemplates::Parse(c.bytes, {"Bullet/Broken", "bullet", "bullet/Broken.json"});
            // Reached only when Parse accepts the bytes. It records a failure without stopping, so
            // the remaining cases still run.
            ADD_FAILURE() << "parsed";
        } catch (const std::runtime_error& e) {
            EXPECT_THAT(e.what(), testing::HasSubstr(c.named));
        }
    }
    // A well-formed one parses.
    EXPECT_NE(BulletTemplates::Parse(file(effect), {"Bullet/Fine", "bullet", "bullet/Fine.json"}), nullptr);
}

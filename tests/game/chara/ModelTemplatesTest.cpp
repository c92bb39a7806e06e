// Character models by address: every shipped model loads with a blinking face, its colour and its
// accessory; the animator answers "Attack"; a broken model file fails naming the file and the place.
#include <gmock/gmock.h>

#include <set>

#include "GameSetup.h"
#include "chara/ModelTemplates.h"
#include "engine/core/anim/Animator.h"
#include "engine/core/render/SkinnedMeshRenderer.h"
#include "master/MasterDataManager.h"
#include "support/AssetFolder.h"

using namespace eng;
using namespace Skirmora;
using testing::HasSubstr;
using testing_support::AssetFolderTest;
using testing_support::EngineTest;
using testing_support::StepFrames;

namespace {

// The parts every fighter has; anything else on the model is its accessory.
const std::set<std::string> COMMON_PARTS = {"Body", "Head", "Face", "FootL", "FootR"};

// Walks the whole tree below the given transform, so nested parts count too. The root's own name
// is not added, and parts with equal names collapse into one entry.
void CollectNames(const Transform& tr, std::set<std::string>& out) {
    for (Transform* child : tr.children()) {
        out.insert(child->gameObject().name());
        CollectNames(*child, out);
    }
}

class ShippedModels : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The store is shared by the whole process. It is emptied first and the content kinds are
        // registered after that, since a load needs them to know how to read a model.
        AssetStore::ResetForTests();
        GameSetup::RegisterContentKinds();
    }
    void TearDown() override {
        // The store is emptied while the engine is still set up, in the reverse order of SetUp.
        AssetStore::ResetForTests();
        EngineTest::TearDown();
    }
    // Expects a load to finish within one frame. The result is a template, and each test makes its
    // own instances from it.
    static std::shared_ptr<ObjectTemplate> LoadNow(const std::string& address) {
        auto task = AssetStore::Load<ObjectTemplate>(address);
        StepFrames(1);
        EXPECT_TRUE(task.IsCompleted()) << address;
        return task.Result();
    }
};

TEST_F(ShippedModels, EveryCharacterLoadsWithItsColourABlinkingFaceAndAnAccessory) {
    const MasterDataManager master = MasterDataManager::LoadFromAssets();
    // Keeps the loop from passing on an empty or cut-down table.
    ASSERT_GE(master.CharaMaster().size(), 10u);
    // A set of name sets: two models whose accessories have the same part names would collapse
    // into one entry, and the size check at the end would fail.
    std::set<std::set<std::string>> accessories;
    for (const auto& row : master.CharaMaster()) {
        SCOPED_TRACE(row.CharaResourceName());
        auto tmpl = LoadNow(row.CharaResourceName());
        GameObject* model = tmpl->Instantiate();
        ASSERT_NE(model, nullptr);

        Transform* face = model->transform().Find("Face");
        ASSERT_NE(face, nullptr);
        auto* eyes = face->gameObject().GetComponent<SkinnedMeshRenderer>();
        // The blink is a blend shape, which needs a skinned renderer and at least one shape in the
        // mesh. Shape 0 is the one set here.
        ASSERT_NE(eyes, nullptr);
        ASSERT_FALSE(eyes->mesh->blendShapes.empty());
        eyes->SetBlendShapeWeight(0, 100);
        EXPECT_EQ(eyes->GetBlendShapeWeight(0), 100);

        Transform* body = model->transform().Find("Body");
        ASSERT_NE(body, nullptr);
        // The colour in the model file must match the one in the master data. The two are kept
        // separately, so a change to one has to be made in the other as well.
        EXPECT_EQ(body->gameObject().GetComponent<MeshRenderer>()->material()->color,
                  *Color::FromHex(row.BodyColor()));

        std::set<std::string> names;
        CollectNames(model->transform(), names);
        for (const auto& common : COMMON_PARTS) EXPECT_TRUE(names.count(common)) << common;
        std::set<std::string> accessory;
        // What remains after taking out the common parts is the accessory. For the model with the
        // halo these names include Halo0 to Halo11.
        for (const auto& n : names)
            if (!COMMON_PARTS.count(n)) accessory.insert(n);
        EXPECT_FALSE(accessory.empty());
        accessories.insert(accessory);
    }
    // Told apart by shape as well as colour.
    EXPECT_EQ(accessories.size(), master.CharaMaster().size());
}

TEST_F(ShippedModels, AttackTriggerPlaysTheAttackAndFallsBackToIdle) {
    GameObject* model = LoadNow("Chara/Pip")->Instantiate();
    auto* animator = model->GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    StepFrames(1);  // the first advance only settles the pose
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo().name, "Idle");
    // The speed is set together with the trigger, so the attack has to win over walking. The speed
    // is still 1 when the attack ends, and the state is Idle again all the same.
    animator->SetFloat("Speed", 1.0f);
    animator->SetTrigger("Attack");
    StepFrames(1);
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo().name, "Attack");
    StepFrames(15);  // half a second: the attack is over
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo().name, "Idle");
}

TEST_F(ShippedModels, CopiesOwnTheirMaterials) {
    auto tmpl = LoadNow("Chara/Kuma");
    GameObject* a = tmpl->Instantiate();
    GameObject* b = tmpl->Instantiate();
    auto* bodyA = a->transform().Find("Body")->gameObject().GetComponent<MeshRenderer>();
    auto* bodyB = b->transform().Find("Body")->gameObject().GetComponent<MeshRenderer>();
    // With a shared material, recolouring one character would recolour every copy of it.
    EXPECT_NE(bodyA->material(), bodyB->material());
    EXPECT_EQ(bodyA->mesh, bodyB->mesh);  // the generated mesh is built once per file
}

TEST_F(ShippedModels, PartsOfEqualShapeShareOneMeshAcrossModels) {
    GameObject* zero = LoadNow("Chara/Zero")->Instantiate();
    GameObject* pip = LoadNow("Chara/Pip")->Instantiate();
    // Returns the mesh as the renderer holds it, so the comparisons below test for the same object
    // and not for equal contents.
    auto meshOf = [](GameObject* model, const char* part) {
        return model->transform().Find(part)->gameObject().GetComponent<MeshRenderer>()->mesh;
    };
    // Twelve halo spheres of one radius, both feet, and the same body in another file: one mesh each.
    for (int i = 1; i < 12; ++i)
        EXPECT_EQ(meshOf(zero, ("Halo" + std::to_string(i)).c_str()), meshOf(zero, "Halo0"));
    EXPECT_EQ(meshOf(zero, "FootL"), meshOf(zero, "FootR"));
    EXPECT_EQ(meshOf(zero, "Body"), meshOf(pip, "Body"));
    // Parts of different shape must stay apart. Otherwise a cache that hands out one mesh for
    // everything would pass the checks above.
    EXPECT_NE(meshOf(zero, "Body"), meshOf(zero, "Head"));
    // A mesh used by several models must still be marked as one that can be released.
    EXPECT_TRUE(meshOf(zero, "Body")->Releasable());
}

// Broken files in a folder of their own.
class BrokenModels : public AssetFolderTest {
protected:
    void SetUp() override {
        AssetFolderTest::SetUp();
        GameSetup::RegisterContentKinds();
        // The catalog has a single address, and each case below writes the file behind it anew.
        WriteCatalog(R"({"entries":{"Chara/Bad":{"kind":"model","file":"chara/Bad.json"}}})");
        // The controller is valid and as small as possible, so a failure comes from the model file
        // and not from here.
        WriteFile("anim/Chara.json", R"({"layers":[{"states":[{"name":"Idle","loop":true}]}]})");
    }
};

struct BrokenCase {
    const char* what;
    // An owned string, because most cases are put together at run time.
    std::string file;
    // A piece of the message that gives the place: line and column where the text cannot be
    // parsed, otherwise the path inside the document, such as /parts/0/material.
    const char* expected;
};

// Defines one material named "body". Parts refer to materials by name, so "skin" in one of the
// cases has no match.
const char* const GOOD_MATERIALS = R"("materials": {"body": {"color": "#FF0000"}})";

TEST_F(BrokenModels, FailNamingTheFileAndThePlace) {
    // The valid start of a file, left open after a comma so that a case only adds its parts and
    // the closing brace. The cases with a bad colour or a missing controller write their own
    // start, since their mistake lies in it.
    const std::string head = std::string(R"({"controller": "anim/Chara.json", )") + GOOD_MATERIALS + ", ";
    // Each file has a single mistake, so the message can only be about that one. In the nested
    // case the outer part is valid and the inner box has a side of 0, which shows that the path
    // follows the children down.
    const BrokenCase cases[] = {
        {"syntax", "{\n  \"controller\": \"anim/Chara.json\",\n  \"parts\": [,]\n}", "line 3, column"},
        {"unknown mesh",
         (head + R"("parts": [{"name": "Body", "mesh": {"type": "cone"}, "material": "body"}]})"),
         "/parts/0/mesh/type: unknown mesh type \"cone\""},
        {"missing material",
         (head +
          R"("parts": [{"name": "Body", "mesh": {"type": "sphere", "radius": 1}, "material": "skin"}]})"),
         "/parts/0/material: no material named \"skin\""},
        {"misspelt key",
         (head +
          R"("parts": [{"name": "B", "mesh": {"type": "sphere", "radius": 1}, "material": "body", "postion": [0, 1, 0]}]})"),
         "/parts/0: unknown key \"postion\""},
        {"nested part",
         (head + R"("parts": [{"name": "B", "mesh": {"type": "sphere", "radius": 1}, "material": "body",
            "children": [{"name": "C", "mesh": {"type": "box", "size": [1, 0, 1]}, "material": "body"}]}]})"),
         "/parts/0/children/0/mesh/size: every side must be above 0"},
        {"bad colour",
         R"({"controller": "anim/Chara.json", "materials": {"body": {"color": "red"}}, "parts": []})",
         "/materials/body/color"},
        {"no controller",
         (std::string(R"({"controller": "anim/Missing.json", )") + GOOD_MATERIALS + R"(, "parts": []})"),
         "/controller"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases use the same address, so the store is emptied to make it read the rewritten
        // file. The reset is followed by registering the content kinds again, as in SetUp.
        AssetStore::ResetForTests();
        GameSetup::RegisterContentKinds();
        WriteFile("chara/Bad.json", c.file);
        auto task = AssetStore::Load<ObjectTemplate>("Chara/Bad");
        StepFrames(1);
        // A failed load also completes its task within one frame. The message is then taken from
        // the task and must name both the file and the place.
        ASSERT_TRUE(task.IsCompleted());
        const std::string failure = FailureOf(task);
        EXPECT_THAT(failure, HasSubstr("chara/Bad.json"));
        EXPECT_THAT(failure, HasSubstr(c.expected));
    }
}

}  // namespace

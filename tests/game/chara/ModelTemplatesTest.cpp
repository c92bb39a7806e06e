// Character models by address: every shipped model loads with a blinking face, its colour and its
// accessory; the animator answers "Attack"; parts of one material draw as one mesh without losing detail;
// a broken model file fails naming the file and the place.
#include <gmock/gmock.h>

#include <set>

#include "GameSetup.h"
#include "chara/ModelTemplates.h"
#include "engine/core/anim/Animator.h"
#include "engine/core/render/MeshFactory.h"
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
        AssetStore::ResetForTests();
        GameSetup::RegisterContentKinds();
    }
    void TearDown() override {
        AssetStore::ResetForTests();
        EngineTest::TearDown();
    }
    static std::shared_ptr<ObjectTemplate> LoadNow(const std::string& address) {
        auto task = AssetStore::Load<ObjectTemplate>(address);
        StepFrames(1);
        EXPECT_TRUE(task.IsCompleted()) << address;
        return task.Result();
    }
};

TEST_F(ShippedModels, EveryCharacterLoadsWithItsColourABlinkingFaceAndAnAccessory) {
    const MasterDataManager master = MasterDataManager::LoadFromAssets();
    ASSERT_GE(master.CharaMaster().size(), 10u);
    std::set<std::set<std::string>> accessories;
    for (const auto& row : master.CharaMaster()) {
        SCOPED_TRACE(row.CharaResourceName());
        auto tmpl = LoadNow(row.CharaResourceName());
        GameObject* model = tmpl->Instantiate();
        ASSERT_NE(model, nullptr);

        Transform* face = model->transform().Find("Face");
        ASSERT_NE(face, nullptr);
        auto* eyes = face->gameObject().GetComponent<SkinnedMeshRenderer>();
        ASSERT_NE(eyes, nullptr);
        ASSERT_FALSE(eyes->mesh->blendShapes.empty());
        eyes->SetBlendShapeWeight(0, 100);
        EXPECT_EQ(eyes->GetBlendShapeWeight(0), 100);

        Transform* body = model->transform().Find("Body");
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->gameObject().GetComponent<MeshRenderer>()->material()->color,
                  *Color::FromHex(row.BodyColor()));

        std::set<std::string> names;
        CollectNames(model->transform(), names);
        for (const auto& common : COMMON_PARTS) EXPECT_TRUE(names.count(common)) << common;
        std::set<std::string> accessory;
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
    EXPECT_NE(bodyA->material(), bodyB->material());
    EXPECT_EQ(bodyA->mesh, bodyB->mesh);  // the generated mesh is built once per file
}

// A small model in a folder of its own: two materials of several parts (one mirrored, one turned and
// stretched), a part of a material of its own and a face.
class MergedModel : public AssetFolderTest {
protected:
    void SetUp() override {
        AssetFolderTest::SetUp();
        GameSetup::RegisterContentKinds();
        WriteCatalog(R"({"entries":{"Chara/Toy":{"kind":"model","file":"chara/Toy.json"},
                                    "Chara/Pair":{"kind":"model","file":"chara/Pair.json"}}})");
        WriteFile("anim/Chara.json", R"({"layers":[{"states":[{"name":"Idle","loop":true}]}]})");
        WriteFile("chara/Toy.json", R"({"controller": "anim/Chara.json",
          "materials": {"body": {"color": "#2E7BFF"}, "foot": {"color": "#1E50A6"}, "hat": {"color": "#FFD54F"},
                        "eyes": {"color": "#FFFFFF", "lit": false}},
          "parts": [
            {"name": "Body", "mesh": {"type": "capsule", "radius": 0.4, "height": 1.0}, "material": "body",
             "position": [0, 0.5, 0]},
            {"name": "Head", "mesh": {"type": "sphere", "radius": 0.42}, "material": "body", "position": [0, 1.28, 0],
             "children": [
               {"name": "Face", "mesh": {"type": "eyes", "eyeRadius": 0.085, "spacing": 0.25}, "material": "eyes",
                "position": [0, 0.04, 0.378]},
               {"name": "Ear", "mesh": {"type": "sphere", "radius": 0.1}, "material": "body",
                "position": [0.3, 0.3, 0], "rotation": [0, 0, 30], "scale": [1, 6, 1]},
               {"name": "Hat", "mesh": {"type": "box", "size": [0.3, 0.2, 0.3]}, "material": "hat",
                "position": [0, 0.45, 0]}]},
            {"name": "FootL", "mesh": {"type": "sphere", "radius": 0.15}, "material": "foot", "position": [-0.2, 0, 0]},
            {"name": "FootR", "mesh": {"type": "sphere", "radius": 0.15}, "material": "foot", "position": [0.2, 0, 0],
             "scale": [-1, 1, 1]}]})");
        model = Load("Chara/Toy");
    }
    static GameObject* Load(const char* address) {
        auto task = AssetStore::Load<ObjectTemplate>(address);
        StepFrames(1);
        EXPECT_TRUE(task.IsCompleted());
        return task.IsCompleted() ? task.Result()->Instantiate() : nullptr;
    }
    // What the window does to a mesh and its levels once it has drawn them all.
    static void FreeAsDrawn(const MeshData& mesh) {
        for (const MeshData* level = &mesh; level != nullptr; level = level->Coarser())
            level->ReleaseArrays();
    }
    MeshRenderer* RendererOf(const char* part) const {
        Transform* t = model->transform().Find(part);
        EXPECT_NE(t, nullptr) << part;
        return t ? t->gameObject().GetComponent<MeshRenderer>() : nullptr;
    }
    GameObject* model = nullptr;
};

float Radius(const MeshData& m, const Mat4& space) {
    const Vec3 centre = (m.BoundsMin() + m.BoundsMax()) * 0.5f;
    float r = 0.0f;
    for (const MeshVertex& v : m.vertices) r = std::max(r, glm::length(v.position - centre));
    return r *
           std::max({glm::length(Vec3(space[0])), glm::length(Vec3(space[1])), glm::length(Vec3(space[2]))});
}

int LevelIndex(const MeshData& mesh, float pixels) {
    int k = 0;
    for (const MeshData* m = &mesh; m != &mesh.LevelFor(pixels); m = m->Coarser()) ++k;
    return k;
}

TEST_F(MergedModel, PartsOfOneMaterialDrawAsOneMeshInTheirPlacesWithoutLosingDetail) {
    ASSERT_NE(model, nullptr);
    // One renderer per material on its first part, the face's own for the blink, the hat as it was.
    std::vector<MeshRenderer*> renderers;
    model->GetComponentsInChildren<MeshRenderer>(renderers);
    EXPECT_EQ(renderers.size(), 4u);
    for (const char* merged : {"Head", "Ear", "FootR"}) EXPECT_EQ(RendererOf(merged), nullptr) << merged;
    ASSERT_NE(model->transform().Find("Face")->gameObject().GetComponent<SkinnedMeshRenderer>(), nullptr);
    MeshRenderer* hat = RendererOf("Hat");
    ASSERT_NE(hat, nullptr);
    EXPECT_EQ(hat->mesh->vertices.size(), MeshFactory::Box({0.3f, 0.2f, 0.3f}).vertices.size());

    struct Group {
        const char* first;
        std::vector<std::pair<const char*, MeshData>> parts;
    };
    const Group groups[] = {
        {"Body",
         {{"Body", MeshFactory::Capsule(0.4f, 1.0f)},
          {"Head", MeshFactory::Sphere(0.42f)},
          {"Ear", MeshFactory::Sphere(0.1f)}}},
        {"FootL", {{"FootL", MeshFactory::Sphere(0.15f)}, {"FootR", MeshFactory::Sphere(0.15f)}}},
    };
    for (const Group& g : groups) {
        SCOPED_TRACE(g.first);
        MeshRenderer* r = RendererOf(g.first);
        ASSERT_NE(r, nullptr);
        const MeshData& merged = *r->mesh;
        const Mat4 firstToWorld = r->transform().localToWorldMatrix();
        const Mat4 worldToFirst = glm::inverse(firstToWorld);
        // Every part's vertices where the part's own renderer would have put them.
        std::size_t vertices = 0;
        Vec3 lo(1e9f), hi(-1e9f);
        for (const auto& [name, mesh] : g.parts) {
            const Mat4 toWorld = model->transform().Find(name)->localToWorldMatrix();
            for (const MeshVertex& v : mesh.vertices) {
                const Vec3 w(toWorld * Vec4(v.position, 1.0f));
                lo = glm::min(lo, w);
                hi = glm::max(hi, w);
            }
            vertices += mesh.vertices.size();
        }
        ASSERT_EQ(merged.vertices.size(), vertices);
        Vec3 mlo(1e9f), mhi(-1e9f);
        for (const MeshVertex& v : merged.vertices) {
            const Vec3 w(firstToWorld * Vec4(v.position, 1.0f));
            mlo = glm::min(mlo, w);
            mhi = glm::max(mhi, w);
        }
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(mlo[axis], lo[axis], 1e-4f) << axis;
            EXPECT_NEAR(mhi[axis], hi[axis], 1e-4f) << axis;
        }
        // At any size on screen no part is coarser than its own renderer would have drawn it, and small
        // on screen the merged mesh does get coarser.
        const float whole = Radius(merged, Mat4(1.0f));
        int coarsest = 0;
        for (float pixels = 0.5f; pixels < 4000.0f; pixels *= 1.1f) {
            const int k = LevelIndex(merged, pixels);
            coarsest = std::max(coarsest, k);
            for (const auto& [name, mesh] : g.parts) {
                const Mat4 toFirst = worldToFirst * model->transform().Find(name)->localToWorldMatrix();
                EXPECT_LE(k, LevelIndex(mesh, pixels * Radius(mesh, toFirst) / whole))
                    << name << " " << pixels;
            }
        }
        EXPECT_GE(coarsest, 3);
        EXPECT_EQ(LevelIndex(merged, 4000.0f), 0);
    }
}

TEST_F(MergedModel, AModelReadAfterTheWindowFreedEqualPartsStillMergesThemWhole) {
    ASSERT_NE(model, nullptr);
    // The window has drawn the first model (its hat keeps a mesh of its own, shared by equal parts) and
    // a foot-sized sphere with all its levels elsewhere.
    std::vector<MeshRenderer*> renderers;
    model->GetComponentsInChildren<MeshRenderer>(renderers);
    for (MeshRenderer* r : renderers) FreeAsDrawn(*r->mesh);
    ASSERT_TRUE(RendererOf("Hat")->mesh->Released());
    auto drawn = std::make_shared<MeshData>(MeshFactory::Sphere(0.15f));
    drawn->AllowRelease();
    FreeAsDrawn(*drawn);

    WriteFile("chara/Pair.json", R"({"controller": "anim/Chara.json",
      "materials": {"foot": {"color": "#1E50A6"}, "hat": {"color": "#FFD54F"}},
      "parts": [
        {"name": "FootL", "mesh": {"type": "sphere", "radius": 0.15}, "material": "foot", "position": [-0.2, 0, 0]},
        {"name": "FootR", "mesh": {"type": "sphere", "radius": 0.15}, "material": "foot", "position": [0.2, 0, 0]},
        {"name": "HatL", "mesh": {"type": "box", "size": [0.3, 0.2, 0.3]}, "material": "hat", "position": [-0.2, 1, 0]},
        {"name": "HatR", "mesh": {"type": "box", "size": [0.3, 0.2, 0.3]}, "material": "hat", "position": [0.2, 1, 0]}]})");
    GameObject* pair = Load("Chara/Pair");
    ASSERT_NE(pair, nullptr);
    const struct {
        const char* first;
        MeshData part;
    } cases[] = {{"FootL", MeshFactory::Sphere(0.15f)}, {"HatL", MeshFactory::Box({0.3f, 0.2f, 0.3f})}};
    for (const auto& c : cases) {
        const MeshData& merged =
            *pair->transform().Find(c.first)->gameObject().GetComponent<MeshRenderer>()->mesh;
        EXPECT_EQ(merged.vertices.size(), 2 * c.part.vertices.size()) << c.first;
        // Every level holds both parts: fewer vertices than the finer one, but never none.
        int levels = 0;
        for (const MeshData* level = &merged; level->Coarser() != nullptr;
             level = level->Coarser(), ++levels) {
            EXPECT_GT(level->Coarser()->vertices.size(), 0u) << c.first << " level " << levels + 1;
            EXPECT_LT(level->Coarser()->vertices.size(), level->vertices.size()) << c.first;
            EXPECT_EQ(level->Coarser()->vertices.size() % 2, 0u) << c.first;
        }
        EXPECT_EQ(levels, std::string(c.first) == "FootL" ? 4 : 0) << c.first;
    }
}

// Broken files in a folder of their own.
class BrokenModels : public AssetFolderTest {
protected:
    void SetUp() override {
        AssetFolderTest::SetUp();
        GameSetup::RegisterContentKinds();
        WriteCatalog(R"({"entries":{"Chara/Bad":{"kind":"model","file":"chara/Bad.json"}}})");
        WriteFile("anim/Chara.json", R"({"layers":[{"states":[{"name":"Idle","loop":true}]}]})");
    }
};

struct BrokenCase {
    const char* what;
    std::string file;
    const char* expected;
};

const char* const GOOD_MATERIALS = R"("materials": {"body": {"color": "#FF0000"}})";

TEST_F(BrokenModels, FailNamingTheFileAndThePlace) {
    const std::string head = std::string(R"({"controller": "anim/Chara.json", )") + GOOD_MATERIALS + ", ";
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
        AssetStore::ResetForTests();
        GameSetup::RegisterContentKinds();
        WriteFile("chara/Bad.json", c.file);
        auto task = AssetStore::Load<ObjectTemplate>("Chara/Bad");
        StepFrames(1);
        ASSERT_TRUE(task.IsCompleted());
        const std::string failure = FailureOf(task);
        EXPECT_THAT(failure, HasSubstr("chara/Bad.json"));
        EXPECT_THAT(failure, HasSubstr(c.expected));
    }
}

}  // namespace

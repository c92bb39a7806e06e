// Test fixture for characters and bullets: a throw-away assets folder with a tiny model kind and small
// bullet files, the match model reset, tiles and rigged characters on demand.
#pragma once
#include <string>
#include <vector>

#include "chara/BulletTemplates.h"
#include "chara/CharaControllerBase.h"
#include "chara/CharaRig.h"
#include "engine/core/base/Trace.h"
#include "engine/core/physics/Colliders.h"
#include "engine/core/physics/Physics.h"
#include "engine/core/render/MeshFactory.h"
#include "engine/core/render/SkinnedMeshRenderer.h"
#include "match/MainGameModel.h"
#include "resource/ResourceLoader.h"
#include "support/AssetFolder.h"

namespace testing_support {

// The fighters of these tests: a computer character's way of dying (the record is marked not alive).
class TestChara : public Skirmora::CharaControllerBase {
public:
    using CharaControllerBase::SendTrigger;
    using CharaControllerBase::SetCharaId;
    void Die() override {
        CharaControllerBase::Die();
        if (auto data = InGameCharaData()) data->SetAlive(false);
    }
};

// One emitter each; the hit and damaged effects are one-shot bursts.
inline const char* SMALL_BULLET = R"({"colliderRadius": 0.3, "lifeTime": 1, "destroyDuration": 0.5,
  "charge": {"orb": {"radius": 0.3, "color": "#9FD0FF"}, "emitters": [{"rateOverTime": 10}]},
  "projectile": {"emitters": [{"rateOverTime": 20}]},
  "hit": {"emitters": [{"looping": false, "duration": 0.3, "rateOverTime": 0, "burstCount": 4, "lifetime": [0.2, 0.2]}]},
  "damaged": {"emitters": [{"looping": false, "duration": 0.3, "rateOverTime": 0, "burstCount": 3, "lifetime": [0.2, 0.2]}]}})";

class CombatTest : public AssetFolderTest {
protected:
    void SetUp() override {
        AssetFolderTest::SetUp();
        Skirmora::ResourceLoader::Instance()->ReleaseAll();
        Skirmora::MainGameModel::Instance()->Initialize();
        // A model file reading "face" gets a "Face" node with closing eyes; anything else has none.
        eng::AssetStore::RegisterKind<eng::ObjectTemplate>(
            "testmodel", [](const std::string& bytes, const eng::AssetStore::AssetInfo& info) {
                const bool face = bytes == "face";
                return std::make_shared<eng::ObjectTemplate>(info.address, [face](eng::Transform* parent) {
                    auto* model = eng::GameObject::Create("Model", parent);
                    model->AddComponent<eng::Animator>();
                    if (face) {
                        auto* eyes = eng::GameObject::Create("Face", &model->transform());
                        eyes->AddComponent<eng::SkinnedMeshRenderer>()->mesh =
                            std::make_shared<const eng::MeshData>(eng::MeshFactory::Eyes(0.1f, 0.25f));
                    }
                    return model;
                });
            });
        Skirmora::BulletTemplates::Register();
        WriteCatalog(R"({"entries":{
            "Chara/Test": {"kind": "testmodel", "file": "chara/test.txt"},
            "Chara/Faceless": {"kind": "testmodel", "file": "chara/faceless.txt"},
            "Bullet/Test": {"kind": "bullet", "file": "bullet/test.json"},
            "Bullet/Other": {"kind": "bullet", "file": "bullet/test.json"}}})");
        WriteFile("chara/test.txt", "face");
        WriteFile("chara/faceless.txt", "plain");
        WriteFile("bullet/test.json", SMALL_BULLET);
        globalBulletHolder = eng::GameObject::Create("GlobalBulletHolder");
    }
    void TearDown() override {
        eng::Trace::SetSink(nullptr);
        eng::Loop::ResetForTests();
        Skirmora::ResourceLoader::Instance()->ReleaseAll();
        AssetFolderTest::TearDown();
    }

    static Skirmora::CharaMaster::Param Row(const std::string& chara = "Chara/Test",
                                            const std::string& bullet = "Bullet/Test",
                                            float bulletPower = 1.0f) {
        Skirmora::CharaMaster::Param row;
        row.SetCharaResourceName(chara);
        row.SetBulletResourceName(bullet);
        row.SetBulletPower(bulletPower);
        row.SetBulletSpeed(6.0f);
        row.SetChargeSpeed(1.0f);
        row.SetMoveSpeed(4.0f);
        return row;
    }

    // Awaits Initialize to its end (each load completes a frame later).
    void Initialize(TestChara* chara, const Skirmora::CharaMaster::Param& row) {
        auto task = chara->Initialize(row, &globalBulletHolder->transform());
        for (int i = 0; i < 5 && !task.IsCompleted(); ++i) StepFrames(1);
        ASSERT_TRUE(task.IsCompleted());
        task.Result();
    }

    TestChara* Spawn(int id, eng::Vec3 at, const Skirmora::CharaMaster::Param& row = Row()) {
        auto* chara = Skirmora::CharaRig::Build<TestChara>("Chara" + std::to_string(id), nullptr);
        chara->SetCharaId(id);
        chara->transform().SetPosition(at);
        Initialize(chara, row);
        return chara;
    }

    // Floats where it is from now on.
    static void NoGravity(TestChara* chara) {
        auto* body = chara->gameObject().GetComponent<eng::Rigidbody>();
        body->useGravity = false;
        body->Refresh();
        body->SetVelocity(eng::Vec3(0));  // it fell while loading
    }

    // A 2 x 1 x 2 ground tile whose top is at y = 0 under `at`.
    static eng::GameObject* Tile(eng::Vec3 at, bool tagged = true) {
        auto* tile = eng::GameObject::Create("Tile");
        if (tagged) tile->SetTag("Field");
        tile->SetLayer(eng::Physics::NameToLayer("Field"));
        tile->transform().SetPosition(at + eng::Vec3(0, -0.5f, 0));
        tile->AddComponent<eng::BoxCollider>()->SetSize({2, 1, 2});
        return tile;
    }

    // Records for the player (when listed) and computer characters, then the match is on.
    static void StartMatch(const std::vector<int>& ids) {
        auto* model = Skirmora::MainGameModel::Instance();
        for (int id : ids)
            if (id != 1) model->AddEnemyChara(id, "Enemy" + std::to_string(id));
        for (int id : ids)
            if (id == 1) model->StartGame("Player");
        model->SetGameState(Skirmora::MainGameModel::GameState::InGame);
    }

    // Trace lines of one event kind, from now on.
    std::vector<eng::Json>& CaptureTrace(const std::string& event) {
        eng::Trace::SetSink([this, event](const std::string& line) {
            eng::Json parsed = eng::Json::parse(line);
            if (parsed["event"] == event) traced.push_back(parsed);
        });
        return traced;
    }

    eng::GameObject* globalBulletHolder = nullptr;
    std::vector<eng::Json> traced;
};

}  // namespace testing_support

// Test fixture for computer characters: the combat fixture's assets plus enemy templates and trees (the
// shipped ones copied in), master tables of two test characters, tiles, and enemies built on demand.
#pragma once
#include <fstream>
#include <sstream>
#include <string>

#include "chara/EnemyController.h"
#include "chara/EnemyManager.h"
#include "chara/EnemyTemplate.h"
#include "engine/core/ai/BehaviourNodeRegistry.h"
#include "engine/core/ai/BehaviourTreeRunner.h"
#include "engine/core/app/Application.h"
#include "master/MasterDataManager.h"
#include "support/CombatFixture.h"

namespace testing_support {

// A tree that never moves the enemy: tests drive the controller's primitives themselves.
inline const char* IDLE_TREE = R"({"root": {"type": "EnemyIdleAction"}})";

class EnemyTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        traced.clear();  // tests that run a table of cases set up again for each
        eng::Application::SetTargetFrameRate(30);
        eng::BehaviourNodeRegistry::ResetForTests();
        eng::BehaviourTree::RegisterAssetKind();
        Skirmora::EnemyManager::RegisterContent();
        WriteCatalog(R"({"entries":{
            "Chara/Test": {"kind": "testmodel", "file": "chara/test.txt"},
            "Bullet/Test": {"kind": "bullet", "file": "bullet/test.json"},
            "Enemy/Weak": {"kind": "enemy", "file": "enemy/Weak.json"},
            "Enemy/Normal": {"kind": "enemy", "file": "enemy/Normal.json"},
            "Enemy/Strong": {"kind": "enemy", "file": "enemy/Strong.json"},
            "Enemy/Broken": {"kind": "enemy", "file": "enemy/Broken.json"},
            "AI/Weak": {"kind": "behaviour_tree", "file": "ai/Weak.json"},
            "AI/Normal": {"kind": "behaviour_tree", "file": "ai/Normal.json"},
            "AI/Strong": {"kind": "behaviour_tree", "file": "ai/Strong.json"},
            "AI/Broken": {"kind": "behaviour_tree", "file": "ai/Broken.json"}}})");
        for (const char* level : {"Weak", "Normal", "Strong"}) {
            WriteFile(std::string("enemy/") + level + ".json",
                      Shipped(std::string("enemy/") + level + ".json"));
            WriteFile(std::string("ai/") + level + ".json", Shipped(std::string("ai/") + level + ".json"));
        }
        Skirmora::CharaMaster charas;
        for (int id : {1, 2}) {
            Skirmora::CharaMaster::Param row = Row();
            row.SetId(id);
            charas.param.push_back(row);
        }
        Skirmora::CharaNameMaster names;
        for (const char* name : {"Alpha", "Beta"}) {
            Skirmora::CharaNameMaster::Param row;
            row.SetName(name);
            names.param.push_back(row);
        }
        master.emplace(std::move(charas), std::move(names), Skirmora::FieldMaster{});
    }
    void TearDown() override {
        CombatTest::TearDown();
        eng::BehaviourNodeRegistry::ResetForTests();
    }

    // A file of the game's own assets folder.
    std::string Shipped(const std::string& relative) const {
        std::ifstream in(oldRoot + "/" + relative, std::ios::binary);
        EXPECT_TRUE(in.good()) << relative;
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // An enemy with the code's default values, standing at `at` without gravity, running `treeJson`.
    Skirmora::EnemyController* SpawnEnemy(int id, eng::Vec3 at, const std::string& treeJson = IDLE_TREE,
                                          float detectRadius = 3.0f) {
        Skirmora::EnemyTemplate values;
        values.targetDetectRadius = detectRadius;
        Skirmora::EnemyController* enemy =
            values.Instantiate(nullptr, eng::BehaviourTree::Parse(treeJson, "test tree"));
        NoGravity(enemy->gameObject());
        enemy->masterDataManager = &*master;
        auto* start = eng::GameObject::Create("Start" + std::to_string(id));
        start->transform().SetPosition(at);
        auto task = enemy->Initialize(id, Skirmora::EnemyAi::Normal, &start->transform(),
                                      &globalBulletHolder->transform());
        for (int i = 0; i < 5 && !task.IsCompleted(); ++i) StepFrames(1);
        EXPECT_TRUE(task.IsCompleted());
        task.Result();
        return enemy;
    }

    static void NoGravity(eng::GameObject& chara) {
        auto* body = chara.GetComponent<eng::Rigidbody>();
        body->useGravity = false;
        body->Refresh();
        body->SetVelocity(eng::Vec3(0));
    }

    // A wide ground tile whose top is at y = 0 under `at` (size x size).
    static eng::GameObject* WideTile(eng::Vec3 at, float size) {
        eng::GameObject* tile = Tile(at);
        tile->GetComponent<eng::BoxCollider>()->SetSize({size, 1, size});
        return tile;
    }

    static eng::BehaviourTreeRunner* Runner(Skirmora::EnemyController* enemy) {
        return enemy->gameObject().GetComponent<eng::BehaviourTreeRunner>();
    }

    std::optional<Skirmora::MasterDataManager> master;
};

}  // namespace testing_support

// The field manager: a random shipped field loaded under the holder and released with the manager, and the
// dead area below it taking each character out once.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "GameSetup.h"
#include "arena/FieldManager.h"
#include "chara/CharaRig.h"
#include "chara/PlayerController.h"
#include "engine/core/assets/AssetStore.h"
#include "engine/core/base/Random.h"
#include "engine/core/base/Trace.h"
#include "engine/core/physics/Colliders.h"
#include "match/MainGameModel.h"
#include "resource/ResourceLoader.h"
#include "support/Harness.h"

using namespace Skirmora;
using testing_support::StepFrames;

namespace {

// A computer character's way of dying: its record is marked not alive.
class FallingEnemy : public CharaControllerBase {
public:
    using CharaControllerBase::SetCharaId;
    void Die() override {
        CharaControllerBase::Die();
        if (auto data = InGameCharaData()) data->SetAlive(false);
    }
};

class FieldManagerTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        eng::AssetStore::ResetForTests();
        GameSetup::RegisterContentKinds();
        ResourceLoader::Instance()->ReleaseAll();
        MainGameModel::Instance()->Initialize();
        manager = FieldManager::Build(nullptr, &master);
        eng::Trace::SetSink([this](const std::string& line) {
            eng::Json event = eng::Json::parse(line);
            if (event["event"] == "chara_died") deaths.push_back(event["id"].get<int>());
        });
    }
    void TearDown() override {
        eng::Trace::SetSink(nullptr);
        eng::Loop::ResetForTests();
        ResourceLoader::Instance()->ReleaseAll();
        eng::AssetStore::ResetForTests();
        EngineTest::TearDown();
    }
    void Initialize() {
        auto task = manager->Initialize();
        for (int i = 0; i < 5 && !task.IsCompleted(); ++i) StepFrames(1);
        ASSERT_TRUE(task.IsCompleted());
        task.Result();
    }
    // A character body standing `x` units beside the arena, just above the dead area.
    template <class Controller>
    static Controller* Faller(const std::string& name, float x) {
        auto* chara = CharaRig::Build<Controller>(name, nullptr);
        chara->transform().SetPosition({x, -3.0f, 60.0f});
        return chara;
    }

    const MasterDataManager master = MasterDataManager::LoadFromAssets();
    FieldManager* manager = nullptr;
    std::vector<int> deaths;
};

TEST_F(FieldManagerTest, LoadsARandomShippedFieldUnderTheHolderAndReleasesItWithTheManager) {
    std::set<std::string> shipped;
    for (const auto& row : master.FieldMaster()) shipped.insert(row.ResourceName());
    std::set<std::string> picked;
    eng::Random::Seed(7);
    for (int round = 0; round < 12; ++round) {
        std::vector<std::string> fields;
        eng::Trace::SetSink([&fields](const std::string& line) {
            eng::Json event = eng::Json::parse(line);
            if (event["event"] == "field") fields.push_back(event["resource"].get<std::string>());
        });
        Initialize();
        ASSERT_EQ(fields.size(), 1u);
        EXPECT_TRUE(shipped.count(fields[0])) << fields[0];
        picked.insert(fields[0]);
        FieldController* field = manager->FieldController();
        ASSERT_NE(field, nullptr);
        // Each load replaces the one before.
        ASSERT_EQ(manager->fieldHolderTr->transform().childCount(), 1);
        EXPECT_EQ(&field->transform(), manager->fieldHolderTr->transform().children()[0]);
        EXPECT_GT(field->TotalGroundCount(), 1);
        EXPECT_EQ(field->EnemyStartPointTrs().size() + 1, field->startPointTrs.size());
        EXPECT_NE(field->PlayerStartPointTr(), nullptr);
        EXPECT_TRUE(ResourceLoader::Instance()->IsLoaded(fields[0]));
        // The dead area's top (-4) less the enemies' longest probe (10 + 0.25) and a step's fall.
        EXPECT_FLOAT_EQ(field->ReachFloor(), -15.25f);
    }
    EXPECT_GT(picked.size(), 2u);

    std::vector<std::string> loaded;
    for (const std::string& address : shipped)
        if (ResourceLoader::Instance()->IsLoaded(address)) loaded.push_back(address);
    eng::GameObject::Destroy(&manager->gameObject());
    StepFrames(1);
    for (const std::string& address : loaded)
        EXPECT_FALSE(ResourceLoader::Instance()->IsLoaded(address)) << address;
}

TEST_F(FieldManagerTest, TheDeadAreaTakesEachTaggedCharaOutOnce) {
    Initialize();
    MainGameModel& model = *MainGameModel::Instance();
    model.AddEnemyChara(2, "Two");
    model.AddEnemyChara(3, "Three");
    model.StartGame("Me");
    model.SetGameState(MainGameModel::GameState::InGame);

    auto* player = Faller<PlayerController>("Player", 0.0f);
    auto* enemy = Faller<FallingEnemy>("Enemy", 3.0f);
    enemy->SetCharaId(2);
    // Not tagged as a character: the dead area leaves it alone.
    auto* untagged = Faller<FallingEnemy>("Untagged", 6.0f);
    untagged->SetCharaId(3);
    untagged->gameObject().SetTag("Untagged");
    // Tagged, but no character controller to tell.
    eng::GameObject* prop = eng::GameObject::Create("Prop");
    prop->SetTag("Character");
    prop->transform().SetPosition({9.0f, -3.0f, 60.0f});
    prop->AddComponent<eng::Rigidbody>();
    prop->AddComponent<eng::SphereCollider>()->SetRadius(0.3f);

    StepFrames(30);
    EXPECT_EQ(deaths, (std::vector<int>{1, 2}));
    EXPECT_FALSE(model.IsPlayerAlive());
    EXPECT_TRUE(model.GetCharaDataById(3)->IsAlive());
    EXPECT_EQ(model.DeadCharaCount(), 2);

    // Falling into it again after death counts for nothing.
    for (CharaControllerBase* chara : std::vector<CharaControllerBase*>{player, enemy}) {
        chara->transform().SetPosition(chara->transform().position() * eng::Vec3(1, 0, 1) +
                                       eng::Vec3(0, -2, 0));
        chara->gameObject().GetComponent<eng::Rigidbody>()->SetVelocity({0, 0, 0});
    }
    StepFrames(30);
    EXPECT_EQ(deaths, (std::vector<int>{1, 2}));
    EXPECT_EQ(model.DeadCharaCount(), 2);
}

// The dead keep falling until they pass the reach floor; there the physics lets go of them.
TEST_F(FieldManagerTest, TheDeadLeaveTheSimulationOncePastTheReachFloor) {
    Initialize();
    MainGameModel& model = *MainGameModel::Instance();
    model.AddEnemyChara(2, "Two");
    model.AddEnemyChara(3, "Three");
    model.StartGame("Me");
    model.SetGameState(MainGameModel::GameState::InGame);
    auto* enemy = Faller<FallingEnemy>("Enemy", 3.0f);
    enemy->SetCharaId(2);
    // A faller whose fighter part is taken off while it falls is no longer the field's to let go of.
    auto* stripped = Faller<FallingEnemy>("Stripped", -3.0f);
    stripped->SetCharaId(3);
    auto* strippedBody = stripped->gameObject().GetComponent<eng::Rigidbody>();
    auto* body = enemy->gameObject().GetComponent<eng::Rigidbody>();
    std::vector<eng::Collider*> colliders;
    enemy->gameObject().GetComponentsInChildren<eng::Collider>(colliders, true);
    ASSERT_FALSE(colliders.empty());

    StepFrames(30);  // dead, and still falling above the floor
    ASSERT_EQ(deaths, (std::vector<int>{2, 3}));
    eng::GameObject::Destroy(stripped);
    EXPECT_GT(enemy->transform().position().y, manager->FieldController()->ReachFloor());
    EXPECT_TRUE(body->enabled());
    StepFrames(45);  // well past it
    EXPECT_FALSE(body->enabled());
    EXPECT_TRUE(strippedBody->enabled());
    for (eng::Collider* c : colliders) EXPECT_FALSE(c->enabled());
    const float parked = enemy->transform().position().y;
    EXPECT_LT(parked, manager->FieldController()->ReachFloor());
    StepFrames(10);
    EXPECT_EQ(enemy->transform().position().y, parked);
    EXPECT_TRUE(enemy->gameObject().activeSelf());
}

}  // namespace

// Spawning per start point: ids in start-point order, levels by play count, names and records, the start.
#include <gmock/gmock.h>

#include <set>

#include "arena/FieldController.h"
#include "data/GameManager.h"
#include "engine/core/base/Random.h"
#include "support/EnemyFixture.h"

using namespace Skirmora;
using testing_support::EnemyTest;
using testing_support::StepFrames;

namespace {
class Manager : public EnemyTest {
protected:
    // Spawning draws names, characters and the enemies' first moves from the one generator: each test
    // starts it from the state a fresh run has, whatever ran before.
    void SetUp() override {
        // The seed must be set before the base SetUp, so that anything drawn there also starts
        // from the same state.
        eng::Random::Seed(1);
        EnemyTest::SetUp();
    }
    // A field with `enemies` enemy start points (plus the player's), in a row along x.
    FieldController* Field(int enemies) {
        auto* go = eng::GameObject::Create("Field");
        auto* field = go->AddComponent<FieldController>();
        // The loop runs one past the enemy count because point 0 is the player's. Field(4) makes
        // five points at x = 0, 3, 6, 9 and 12, turned by 0, 30, 60, 90 and 120 degrees, so an
        // enemy at the wrong point shows in both position and rotation.
        for (int i = 0; i <= enemies; ++i) {
            auto* point = eng::GameObject::Create("StartPoint" + std::to_string(i), &go->transform());
            point->transform().SetPosition({3.0f * static_cast<float>(i), 0, 0});
            point->transform().SetRotation(eng::QuatFromEulerDegrees(0, 30.0f * static_cast<float>(i), 0));
            field->startPointTrs.emplace_back(point);
        }
        field->Initialize();
        return field;
    }
    static void SetPlayCount(int count) {
        auto& info = CommonLibrary::GameManager::Instance()->PlayerInfo();
        // The player info belongs to a shared instance and may hold plays from an earlier test.
        // The count can only be raised step by step, so it starts again from a fresh record.
        info = CommonLibrary::PlayerInfo{};
        for (int i = 0; i < count; ++i) info.IncrementPlayCount();
    }
    EnemyManager* Manager_() {
        auto* manager = eng::GameObject::Create("EnemyManager")->AddComponent<EnemyManager>();
        manager->globalBulletHolderTr = globalBulletHolder;
        // The manager gets a plain pointer to the fixture's master data, which therefore has to
        // outlive it. Both references are set before Initialize is called.
        manager->masterDataManager = &*master;
        return manager;
    }
    // Runs Initialize to its end.
    void Initialize(EnemyManager* manager, FieldController* field) {
        auto task = manager->Initialize(field);
        // The limit of 200 frames turns a load that never ends into a failed check instead of a
        // hanging test.
        for (int i = 0; i < 200 && !task.IsCompleted(); ++i) StepFrames(1);
        ASSERT_TRUE(task.IsCompleted());
        task.Result();
    }
};
}  // namespace

TEST_F(Manager, OneEnemyPerStartPointWithIdsInStartPointOrder) {
    SetPlayCount(0);
    FieldController* field = Manager::Field(4);
    // The tile is centred on the middle of the row, which runs from x = 0 to 12, so every start
    // point has ground below it.
    WideTile({6, 0, 0}, 20);
    EnemyManager* manager = Manager_();
    auto& spawned = CaptureTrace("enemy_spawned");
    Initialize(manager, field);
    StepFrames(30);  // they stand on the ground, their detection areas notwithstanding

    // This list holds the enemies' points without the player's, so index i here matches index i in
    // the enemy list.
    const std::vector<eng::Transform*> points = field->EnemyStartPointTrs();
    ASSERT_EQ(manager->EnemyList().size(), 4u);
    MainGameModel& model = *MainGameModel::Instance();
    // No player is spawned in this test, so the model counts the four enemies alone.
    EXPECT_EQ(model.AllCharaCount(), 4);
    ASSERT_EQ(model.CharaList().size(), 4u);
    ASSERT_EQ(spawned.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EnemyController* enemy = manager->EnemyList()[i].get();
        // Enemy ids begin at 2, so the four start points give ids 2 to 5.
        const int id = static_cast<int>(i) + 2;
        EXPECT_EQ(enemy->CharaId(), id);
        EXPECT_EQ(&enemy->transform().parent()->gameObject(), &manager->gameObject());
        EXPECT_NEAR(glm::distance(enemy->transform().position(), points[i]->position()), 0.0f, 0.05f);
        // A quaternion and its negative describe the same rotation, so the absolute value of the
        // dot product is compared with 1.
        EXPECT_NEAR(std::abs(glm::dot(enemy->transform().rotation(), points[i]->rotation())), 1.0f, 1e-4f);
        EXPECT_EQ(model.CharaList()[i]->Id(), id);
        EXPECT_THAT(model.CharaList()[i]->CharaName(), testing::AnyOf("Alpha", "Beta"));
        EXPECT_EQ(spawned[i]["id"], id);
        EXPECT_EQ(spawned[i]["level"], "Weak");
        EXPECT_EQ(spawned[i]["name"], model.CharaList()[i]->CharaName());
        EXPECT_THAT(spawned[i]["chara"].get<int>(), testing::AnyOf(1, 2));
        // The trace, the record in the model and the enemy itself must agree on the drawn
        // character and name.
        EXPECT_EQ(enemy->CharaMaster().Id(), spawned[i]["chara"].get<int>());
    }
}

TEST_F(Manager, LevelsAreAllWeakUpToThreePlaysAndDrawnPerEnemyFromFour) {
    // 3 and 4 are the two sides of the limit, while 0 and 9 lie further away from it.
    for (int plays : {0, 3, 4, 9}) {
        SCOPED_TRACE("plays " + std::to_string(plays));
        TearDown();
        SetUp();
        // Replaces the seed set in SetUp, so every play count draws from the same sequence.
        eng::Random::Seed(7);
        SetPlayCount(plays);
        EnemyManager* manager = Manager_();
        auto& spawned = CaptureTrace("enemy_spawned");
        // Twelve enemies give the draws room to differ. Chance may still leave a level out, so
        // from four plays on the test asks for at least two levels, not for all three.
        Initialize(manager, Manager::Field(12));
        std::set<std::string> levels;
        for (size_t i = 0; i < spawned.size(); ++i) {
            const std::string level = spawned[i]["level"];
            levels.insert(level);
            // The enemy is built from its level's template.
            EnemyController* enemy = manager->EnemyList()[i].get();
            EXPECT_EQ(static_cast<int>(enemy->GetEnemyAi()), level == "Weak" ? 1 : level == "Normal" ? 2 : 3);
            // The expected values are read from the shipped template itself, so retuning that file
            // does not break the test.
            const auto shipped = EnemyTemplate::Parse(Shipped("enemy/" + level + ".json"), level);
            // The enemy holds its detection area as a general collider. The cast is needed to read
            // the radius, and the check after it stops the test if the shape is not a sphere.
            auto* area = dynamic_cast<eng::SphereCollider*>(enemy->targetDetectCollider.get());
            ASSERT_NE(area, nullptr);
            EXPECT_EQ(area->radius(), shipped->targetDetectRadius);
            EXPECT_EQ(enemy->maxDistanceToTarget, shipped->maxDistanceToTarget);
        }
        if (plays <= 3)
            EXPECT_THAT(levels, testing::ElementsAre("Weak"));
        else
            EXPECT_GE(levels.size(), 2u);
    }
}

TEST_F(Manager, StartBattleStartsEveryEnemyInOrder) {
    SetPlayCount(0);
    EnemyManager* manager = Manager_();
    Initialize(manager, Manager::Field(3));
    for (const auto& enemy : manager->EnemyList()) EXPECT_TRUE(enemy->IsIdle());
    manager->StartBattle();
    // The states change at the next update, so the enemies are not yet moving right after the
    // call.
    StepFrames(1);
    for (const auto& enemy : manager->EnemyList()) EXPECT_TRUE(enemy->IsMoving());
}

TEST_F(Manager, ABrokenTemplateOrTreeFailsTheLoadNamingTheFile) {
    struct Case {
        const char* enemyFile;
        // Empty when the template itself is the broken file. The first two cases have an unknown
        // key and a minimum of 5 above a maximum of 4. In the third the template is fine, but the
        // tree it names lacks a parameter.
        const char* treeFile;
        const char* expected;
    };
    for (
        const Case& c :
        {Case{R"({"tree": "AI/Weak", "targetDetectRadius": 5, "aimSkill": 3})", "",
              "unknown key \"aimSkill\""},
         Case{
             R"({"tree": "AI/Weak", "targetDetectRadius": 5, "minDistanceToTarget": 5, "maxDistanceToTarget": 4})",
             "", "\"minDistanceToTarget\" is above"},
         Case{R"({"tree": "AI/Broken", "targetDetectRadius": 5})",
              R"({"root": {"type": "EnemyStateDecorator", "child": {"type": "EnemyIdleAction"}}})",
              "missing parameter \"stateName\""}}) {
        SCOPED_TRACE(c.expected);
        TearDown();
        SetUp();
        WriteFile("enemy/Broken.json", c.enemyFile);
        WriteFile("ai/Broken.json", c.treeFile);
        EnemyManager* manager = Manager_();
        // Only the normal level's template is replaced, and that alone must make the whole load
        // fail.
        manager->normalEnemyTemplate = "Enemy/Broken";
        auto task = manager->Initialize(Manager::Field(2));
        for (int i = 0; i < 20 && !task.IsCompleted(); ++i) StepFrames(1);
        ASSERT_TRUE(task.IsCompleted());
        const std::string failure = FailureOf(task);
        EXPECT_THAT(failure, testing::HasSubstr(c.expected));
        // An empty string starts with its terminating zero, so this picks the tree file only where
        // the case supplies a tree.
        EXPECT_THAT(failure,
                    testing::HasSubstr(std::string(c.treeFile[0] ? "ai/Broken.json" : "enemy/Broken.json")));
        // A failed load must not leave some of the enemies behind.
        EXPECT_TRUE(manager->EnemyList().empty());
    }
}

// The step hands the world only what changed since the last step: a change must reach it whichever way it
// was made, also right after the physics itself placed the node, or with the step's lists closing gaps.
#include "engine/core/physics/Colliders.h"
#include "engine/core/physics/Physics.h"
#include "engine/core/scene/GameObject.h"
#include "support/Harness.h"
#include "support/TriggerLog.h"

using namespace eng;
using testing_support::EngineTest;
using testing_support::StepFrames;
using testing_support::TriggerLog;

namespace {
// A trigger sphere of radius 0.5 at `at` that counts what meets it.
TriggerLog* Target(Vec3 at) {
    auto* target = GameObject::Create("Target");
    target->transform().SetPosition(at);
    auto* sphere = target->AddComponent<SphereCollider>();
    sphere->SetIsTrigger(true);
    sphere->SetRadius(0.5f);
    return target->AddComponent<TriggerLog>();
}

Vec3 WorldPosition(const Rigidbody& body) { return Physics::World().Position(body.body()); }

using PhysicsSync = EngineTest;
}  // namespace

// A static collider follows a parent moved by code, also when the game reads the child between two moves.
TEST_F(PhysicsSync, StaticColliderFollowsItsMovedParent) {
    TriggerLog* log = Target({0, 0, 0});
    auto* group = GameObject::Create("Group");
    group->transform().SetPosition({-20, 0, 0});
    auto* tile = GameObject::Create("Tile", &group->transform());
    tile->AddComponent<BoxCollider>()->SetSize({1, 1, 1});
    StepFrames(2);
    group->transform().SetPosition({-10, 0, 0});
    EXPECT_EQ(tile->transform().position(), Vec3(-10, 0, 0));  // read up to date before the step
    group->transform().SetPosition({0, 0, 0});
    StepFrames(1);
    EXPECT_EQ(log->enters, 1);
    group->transform().SetPosition({20, 0, 0});
    StepFrames(1);
    EXPECT_EQ(log->exits, 1);
}

// The body places its own node (after a step, in MovePosition) without telling itself; a move by code right
// after must still reach the world.
TEST_F(PhysicsSync, CodeMovesAfterTheBodyPlacedItselfReachTheWorld) {
    auto* kinematic = GameObject::Create("Kinematic");
    auto* held = kinematic->AddComponent<Rigidbody>();
    held->isKinematic = true;
    held->useGravity = false;
    held->Refresh();
    kinematic->AddComponent<SphereCollider>()->SetIsTrigger(true);
    auto* falling = GameObject::Create("Falling");
    falling->transform().SetPosition({0, 10, 0});
    auto* body = falling->AddComponent<Rigidbody>();
    falling->AddComponent<SphereCollider>();
    StepFrames(3);
    ASSERT_LT(falling->transform().position().y, 10.0f);  // posed out by the step

    held->MovePosition({1, 0, 0});
    kinematic->transform().SetPosition({2, 0, 0});
    falling->transform().SetPosition({5, 20, 0});
    StepFrames(1);
    EXPECT_EQ(WorldPosition(*held), Vec3(2, 0, 0));
    EXPECT_NEAR(WorldPosition(*body).x, 5.0f, 1e-6f);
    EXPECT_GT(WorldPosition(*body).y, 19.0f);
}

// Closing the gaps a removed collider leaves keeps every other collider's pending change.
TEST_F(PhysicsSync, ChangesSurviveRemovalsBeforeTheStep) {
    TriggerLog* log = Target({0, 0, 0});
    auto* removed = GameObject::Create("Removed");
    removed->transform().SetPosition({50, 0, 0});
    removed->AddComponent<SphereCollider>();
    auto* grown = GameObject::Create("Grown");
    grown->transform().SetPosition({3, 0, 0});
    auto* sphere = grown->AddComponent<SphereCollider>();
    sphere->SetRadius(0.5f);
    auto* moved = GameObject::Create("Moved");
    moved->transform().SetPosition({0, 30, 0});
    moved->AddComponent<BoxCollider>();
    StepFrames(2);
    ASSERT_EQ(log->enters, 0);

    sphere->SetRadius(3.0f);
    GameObject::DestroyImmediate(removed);
    StepFrames(1);
    EXPECT_EQ(log->enters, 1);
    moved->transform().SetPosition({0, 0.5f, 0});
    GameObject::DestroyImmediate(grown);
    StepFrames(1);
    EXPECT_EQ(log->enters, 2);
}

// A layer set by code reaches the world: the target stops meeting the collider's new layer.
TEST_F(PhysicsSync, LayerChangeReachesTheWorld) {
    const int apart = Physics::NameToLayer("SyncTestApart");
    Physics::World().SetLayerCollision(apart, 0, false);
    TriggerLog* log = Target({0, 0, 0});
    auto* other = GameObject::Create("Other");
    other->AddComponent<SphereCollider>();
    StepFrames(1);
    ASSERT_EQ(log->enters, 1);
    other->SetLayer(apart);
    StepFrames(1);
    EXPECT_EQ(log->exits, 1);
    other->SetLayer(0);
    StepFrames(1);
    EXPECT_EQ(log->enters, 2);
}

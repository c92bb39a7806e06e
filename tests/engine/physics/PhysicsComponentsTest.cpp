// Collider and rigidbody components over the world: transform sync, riding a sinking tile, triggers
// delivered to both objects, casts answering with the component, removal without exit.
#include <string>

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
GameObject* Tile(Vec3 at) {
    auto* tile = GameObject::Create("Tile");
    tile->SetLayer(Physics::NameToLayer("Field"));
    tile->transform().SetPosition(at);
    tile->AddComponent<BoxCollider>()->SetSize({2, 1, 2});
    return tile;
}

GameObject* Character(Vec3 at) {
    auto* c = GameObject::Create("Chara");
    c->transform().SetPosition(at);
    auto* capsule = c->AddComponent<CapsuleCollider>();
    capsule->SetRadius(0.4f);
    capsule->SetHeight(1.6f);
    auto* rb = c->AddComponent<Rigidbody>();
    rb->freezeRotation = {true, true, true};
    return c;
}

using PhysicsComponents = EngineTest;
}  // namespace

TEST_F(PhysicsComponents, CharacterRestsOnATileAndRidesItDown) {
    auto* tile = Tile({0, 0, 0});
    auto* chara = Character({0, 1.4f, 0});
    StepFrames(30);
    const float rest = chara->transform().position().y;
    EXPECT_NEAR(rest, 0.5f + 0.8f, 0.1f);
    for (int i = 0; i < 30; ++i) {
        tile->transform().Translate({0, -2.5f / 30.0f, 0});  // sinking at 2.5 units a second
        StepFrames(1);
    }
    EXPECT_NEAR(chara->transform().position().y, rest - 2.5f, 0.2f);
}

TEST_F(PhysicsComponents, TriggersReachBothObjectsAndRemovalSendsNoExit) {
    auto* a = GameObject::Create("a");
    a->AddComponent<SphereCollider>()->SetIsTrigger(true);
    auto* logA = a->AddComponent<TriggerLog>();
    auto* b = GameObject::Create("b");
    b->transform().SetPosition({5, 0, 0});
    b->AddComponent<SphereCollider>()->SetIsTrigger(true);
    auto* logB = b->AddComponent<TriggerLog>();
    StepFrames(2);
    b->transform().SetPosition({0.5f, 0, 0});
    StepFrames(2);
    EXPECT_EQ(logA->enters, 1);
    EXPECT_EQ(logB->enters, 1);
    b->transform().SetPosition({5, 0, 0});
    StepFrames(2);
    EXPECT_EQ(logA->exits, 1);
    b->transform().SetPosition({0.5f, 0, 0});
    StepFrames(2);
    EXPECT_EQ(logA->enters, 2);
    b->SetActive(false);
    StepFrames(2);
    EXPECT_EQ(logA->exits, 1);
}

TEST_F(PhysicsComponents, SphereCastFindsTheFieldLayerOnly) {
    auto* tile = Tile({0, 0, 0});
    auto* other = GameObject::Create("Wall");
    other->transform().SetPosition({0, 2, 0});
    other->AddComponent<BoxCollider>();
    StepFrames(1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast({0, 5, 0}, 0.2f, {0, -1, 0}, 10, Physics::LayerMask("Field"), hit));
    EXPECT_EQ(&hit.collider->gameObject(), tile);
    EXPECT_NEAR(hit.distance, 5 - 0.5f - 0.2f, 0.05f);
    EXPECT_FALSE(Physics::SphereCast({0, 5, 0}, 0.2f, {0, -1, 0}, 3, Physics::LayerMask("Field"), hit));
}

// A collider carried by a moving body keeps its place in the body; what changes within the body (its own
// offset, its size, the scale above it) reaches the world by the next step.
TEST_F(PhysicsComponents, ChangesWithinAMovingBodyReachTheWorld) {
    auto* target = GameObject::Create("Target");
    target->transform().SetPosition({0, 0, 0});
    target->AddComponent<SphereCollider>()->SetRadius(0.5f);
    auto* log = target->AddComponent<TriggerLog>();

    auto* mover = GameObject::Create("Mover");
    mover->transform().SetPosition({-10, 0, 0});
    auto* body = mover->AddComponent<Rigidbody>();
    body->isKinematic = true;
    body->Refresh();
    auto* probe = GameObject::Create("Probe", &mover->transform());
    auto* sphere = probe->AddComponent<SphereCollider>();
    sphere->SetIsTrigger(true);
    sphere->SetRadius(0.25f);
    StepFrames(2);

    // The whole body moves near the target: the probe is still 2 from its centre, no touch.
    mover->transform().SetPosition({-2.0f, 0, 0});
    StepFrames(2);
    EXPECT_EQ(log->enters, 0);
    // The probe moves within the body to touch it.
    probe->transform().SetLocalPosition({1.5f, 0, 0});
    StepFrames(2);
    EXPECT_EQ(log->enters, 1);
    probe->transform().SetLocalPosition({0, 0, 0});
    StepFrames(2);
    EXPECT_EQ(log->exits, 1);
    // Growing the sphere reaches it: 0.25 → 1.8.
    sphere->SetRadius(1.8f);
    StepFrames(2);
    EXPECT_EQ(log->enters, 2);
    sphere->SetRadius(0.25f);
    StepFrames(2);
    EXPECT_EQ(log->exits, 2);
    // So does scaling the body: the probe's radius is seen at eight times.
    mover->transform().SetLocalScale({8, 8, 8});
    StepFrames(2);
    EXPECT_EQ(log->enters, 3);
}

// The scale a collider in a body is seen at comes from every node above it: one between the body and the
// collider, or one above the body, scaled by code reaches the world by the next step.
TEST_F(PhysicsComponents, ScaleAboveOrWithinABodyReachesTheWorld) {
    float z = 0.0f;  // each case far from the other
    for (const char* scaled : {"Holder", "Root"}) {
        SCOPED_TRACE(scaled);
        z += 100.0f;
        auto* target = GameObject::Create("Target");
        target->transform().SetPosition({0, 0, z});
        target->AddComponent<SphereCollider>()->SetRadius(0.5f);
        auto* log = target->AddComponent<TriggerLog>();
        auto* root = GameObject::Create("Root");
        root->transform().SetPosition({-2.0f, 0, z});
        auto* mover = GameObject::Create("Mover", &root->transform());
        auto* body = mover->AddComponent<Rigidbody>();
        body->isKinematic = true;
        body->Refresh();
        auto* holder = GameObject::Create("Holder", &mover->transform());
        auto* probe = GameObject::Create("Probe", &holder->transform());
        auto* sphere = probe->AddComponent<SphereCollider>();
        sphere->SetIsTrigger(true);
        sphere->SetRadius(0.25f);
        StepFrames(2);
        EXPECT_EQ(log->enters, 0);  // 2 apart, reach 0.75
        GameObject* node = std::string(scaled) == "Root" ? root : holder;
        node->transform().SetLocalScale({8, 8, 8});
        StepFrames(2);
        EXPECT_EQ(log->enters, 1);
    }
}

// Collider and rigidbody components over the world: transform sync, riding a sinking tile, triggers
// delivered to both objects, casts answering with the component, removal without exit.
#include "engine/core/physics/Colliders.h"
#include "engine/core/physics/Physics.h"
#include "engine/core/scene/GameObject.h"
#include "support/Harness.h"

using namespace eng;
using testing_support::EngineTest;
using testing_support::StepFrames;

namespace {
struct TriggerLog : Component {
    int enters = 0, exits = 0;
    void OnTriggerEnter(Collider&) override { ++enters; }
    void OnTriggerExit(Collider&) override { ++exits; }
};

GameObject* Tile(Vec3 at) {
    auto* tile = GameObject::Create("Tile");
    tile->SetLayer(Physics::NameToLayer("Field"));
    tile->transform().SetPosition(at);
    tile->AddComponent<BoxCollider>()->size = {2, 1, 2};
    return tile;
}

GameObject* Character(Vec3 at) {
    auto* c = GameObject::Create("Chara");
    c->transform().SetPosition(at);
    auto* capsule = c->AddComponent<CapsuleCollider>();
    capsule->radius = 0.4f;
    capsule->height = 1.6f;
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
    a->AddComponent<SphereCollider>()->isTrigger = true;
    auto* logA = a->AddComponent<TriggerLog>();
    auto* b = GameObject::Create("b");
    b->transform().SetPosition({5, 0, 0});
    b->AddComponent<SphereCollider>()->isTrigger = true;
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

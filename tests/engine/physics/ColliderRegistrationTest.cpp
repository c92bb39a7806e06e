// A collider is in the physics world exactly once whatever order its object, its body and itself are
// switched on and off in, and a switched-off collider reports no contact from that step on.
#include <functional>
#include <ostream>
#include <string>

#include "engine/core/physics/Colliders.h"
#include "engine/core/physics/Physics.h"
#include "engine/core/scene/GameObject.h"
#include "support/Harness.h"

using namespace eng;
using testing_support::EngineTest;
using testing_support::StepFrames;

namespace {
struct ContactLog : Component {
    int enters = 0, exits = 0;
    void OnTriggerEnter(Collider&) override { ++enters; }
    void OnTriggerExit(Collider&) override { ++exits; }
};

// Switches its own object's sphere off on the first contact it hears of, as a finished bullet does.
struct SwitchOffOnContact : Component {
    int enters = 0;
    void OnTriggerEnter(Collider&) override {
        ++enters;
        if (auto* sphere = gameObject().GetComponent<SphereCollider>()) sphere->SetEnabled(false);
    }
};

// A pooled bullet's shape: a kinematic body and a trigger sphere, on `carrier` or on a child of it.
struct Subject {
    GameObject* root = nullptr;       // what the case activates
    GameObject* carrier = nullptr;    // carries the body
    GameObject* sphereObj = nullptr;  // carries the sphere and the log
    Rigidbody* body = nullptr;
    SphereCollider* sphere = nullptr;
    ContactLog* log = nullptr;
};

Rigidbody* AddBody(GameObject* go) {
    auto* rb = go->AddComponent<Rigidbody>();
    rb->isKinematic = true;
    rb->useGravity = false;
    return rb;
}

SphereCollider* AddSphere(GameObject* go) {
    auto* s = go->AddComponent<SphereCollider>();
    s->SetIsTrigger(true);
    s->SetRadius(0.5f);
    return s;
}

// Body then sphere, or sphere then body, on one object made switched off.
Subject OneObject(bool bodyFirst) {
    Subject s;
    s.root = s.carrier = s.sphereObj = GameObject::Create("Bullet");
    s.root->SetActive(false);
    if (bodyFirst) s.body = AddBody(s.root);
    s.sphere = AddSphere(s.root);
    if (!bodyFirst) s.body = AddBody(s.root);
    s.log = s.root->AddComponent<ContactLog>();
    return s;
}

struct Case {
    std::string name;
    std::function<Subject()> run;  // builds the subject and switches it through its order
};

const Case kCases[] = {
    {"BodyThenSphereOneActivation",
     [] {
         Subject s = OneObject(true);
         s.root->SetActive(true);
         return s;
     }},
    {"SphereThenBodyOneActivation",
     [] {
         Subject s = OneObject(false);
         s.root->SetActive(true);
         return s;
     }},
    {"PooledReEnables",
     [] {
         Subject s = OneObject(true);
         for (int i = 0; i < 3; ++i) {
             s.root->SetActive(true);
             StepFrames(1);
             s.root->SetActive(false);
         }
         s.root->SetActive(true);
         return s;
     }},
    {"ParentActivation",
     [] {
         Subject s;
         s.root = GameObject::Create("Holder");
         s.root->SetActive(false);
         s.carrier = s.sphereObj = GameObject::Create("Bullet", &s.root->transform());
         s.body = AddBody(s.carrier);
         s.sphere = AddSphere(s.carrier);
         s.log = s.carrier->AddComponent<ContactLog>();
         s.root->SetActive(true);
         return s;
     }},
    {"BodyOnParentSphereOnChild",
     [] {
         Subject s;
         s.root = s.carrier = GameObject::Create("Bullet");
         s.root->SetActive(false);
         s.sphereObj = GameObject::Create("Sphere", &s.root->transform());
         s.sphere = AddSphere(s.sphereObj);
         s.log = s.sphereObj->AddComponent<ContactLog>();
         s.body = AddBody(s.carrier);
         s.root->SetActive(true);
         return s;
     }},
    {"BodyAddedAfterTheCollider",
     [] {
         Subject s;
         s.root = s.carrier = s.sphereObj = GameObject::Create("Bullet");
         s.sphere = AddSphere(s.root);
         s.log = s.root->AddComponent<ContactLog>();
         StepFrames(1);
         s.body = AddBody(s.root);
         return s;
     }},
    {"BodySwitchedOffAndOn",
     [] {
         Subject s = OneObject(true);
         s.root->SetActive(true);
         StepFrames(1);
         s.body->SetEnabled(false);
         StepFrames(1);
         s.body->SetEnabled(true);
         return s;
     }},
    {"SphereSwitchedOffAndOnWithTheObjectOff",
     [] {
         Subject s = OneObject(false);
         s.root->SetActive(true);
         s.root->SetActive(false);
         s.sphere->SetEnabled(false);
         s.root->SetActive(true);
         s.sphere->SetEnabled(true);
         return s;
     }},
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class ColliderRegistration : public EngineTest, public ::testing::WithParamInterface<Case> {};
}  // namespace

TEST_P(ColliderRegistration, OneEntryAndSilenceOnceSwitchedOff) {
    auto* probe = GameObject::Create("Probe");
    probe->transform().SetPosition({10, 0, 0});
    AddSphere(probe);
    StepFrames(1);
    PhysicsWorld& world = Physics::World();
    const std::size_t before = world.ColliderCount();

    Subject s = GetParam().run();
    StepFrames(1);
    ASSERT_TRUE(s.sphere->id());
    EXPECT_EQ(world.ColliderCount(), before + 1) << "the sphere is registered once";
    EXPECT_EQ(world.BodyOf(s.sphere->id()), s.body->body()) << "and rides its body";

    // One entry meets the probe once.
    probe->transform().SetPosition({0.3f, 0, 0});
    StepFrames(2);
    EXPECT_EQ(s.log->enters, 1);

    // Switched off, it is gone from the world and silent: the probe leaving and coming back is not heard.
    s.sphere->SetEnabled(false);
    EXPECT_EQ(world.ColliderCount(), before);
    probe->transform().SetPosition({10, 0, 0});
    StepFrames(2);
    probe->transform().SetPosition({0.3f, 0, 0});
    StepFrames(2);
    EXPECT_EQ(s.log->enters, 1);
    EXPECT_EQ(s.log->exits, 0);

    // Destroyed while switched off, nothing of it is left behind.
    GameObject::Destroy(s.root);
    StepFrames(1);
    EXPECT_EQ(world.ColliderCount(), before);
    EXPECT_EQ(world.BodyCount(), 1u) << "only the probe's own body";
}

INSTANTIATE_TEST_SUITE_P(Orders, ColliderRegistration, ::testing::ValuesIn(kCases),
                         [](const auto& param) { return param.param.name; });

// A collider kept switched on while only its body goes carries on as a static body of its own, once.
TEST_F(EngineTest, ColliderOutlivesItsSwitchedOffBodyOnce) {
    Subject s = OneObject(true);
    s.root->SetActive(true);
    StepFrames(1);
    s.body->SetEnabled(false);
    EXPECT_EQ(Physics::World().ColliderCount(), 1u);
    EXPECT_TRUE(s.sphere->id());
    EXPECT_EQ(s.sphere->attachedRigidbody(), nullptr);
    auto* probe = GameObject::Create("Probe");
    AddSphere(probe);
    StepFrames(2);
    EXPECT_EQ(s.log->enters, 1);
}

// Two contacts of one sphere in one step: its handler switches it off at the first, and the second is
// heard by nobody. The first still reaches both of its sides.
TEST_F(EngineTest, SwitchedOffByAnEarlierContactOfTheStepReportsNoMore) {
    auto* self = GameObject::Create("Self");
    AddSphere(self);
    auto* switcher = self->AddComponent<SwitchOffOnContact>();
    ContactLog* sides[2];
    for (int i = 0; i < 2; ++i) {
        auto* other = GameObject::Create("Other");
        other->transform().SetPosition({10.0f + 10.0f * i, 0, 0});
        AddSphere(other)->SetRadius(0.35f);  // touching the middle one, not each other
        sides[i] = other->AddComponent<ContactLog>();
    }
    StepFrames(1);
    sides[0]->transform().SetPosition({0.8f, 0, 0});
    sides[1]->transform().SetPosition({-0.8f, 0, 0});
    StepFrames(2);
    EXPECT_EQ(switcher->enters, 1);
    EXPECT_EQ(sides[0]->enters + sides[1]->enters, 1);
}

// Triggers in the physics world: enter and exit events, overlaps by shape, silent ends, layers and
// trigger-only bodies.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "support/PhysicsWorldFixture.h"

namespace eng {
namespace {
using namespace physics_test;

struct TriggerPassTest : PhysicsWorldTest, ::testing::WithParamInterface<bool> {};

TEST_P(TriggerPassTest, ReportsEnterThenExitWithoutPushing) {
    const bool otherIsTrigger = GetParam();
    const BodyId mover = Body(BodyType::Kinematic, {-3.1f, 0.0f, 0.0f});
    Add(mover, ColliderDesc::Sphere(0.5f), 7, true);
    const BodyId still = Body(BodyType::Dynamic, {0.0f, 0.0f, 0.0f}, false);
    Add(still, ColliderDesc::Sphere(0.5f), 9, otherIsTrigger);

    std::string seen;
    int enterStep = -1, exitStep = -1;
    for (int i = 0; i < 30; ++i) {
        world.SetPosition(mover, {-3.1f + 0.2f * (i + 1), 0.0f, 0.0f});
        world.Step(STEP);
        for (const TriggerEvent& e : world.TriggerEvents())
            (e.kind == TriggerEvent::Kind::Enter ? enterStep : exitStep) = i;
        seen += Describe(world.TriggerEvents());
    }
    const std::string other = otherIsTrigger ? "9(t) " : "9 ";
    EXPECT_EQ(seen, "enter 7-" + other + "exit 7-" + other);
    // Spheres of radius 0.5 overlap while the centres are less than 1 apart: x in (-1, 1).
    EXPECT_EQ(enterStep, 10);  // x = -0.9
    EXPECT_EQ(exitStep, 20);   // x = 1.1
    EXPECT_EQ(world.Position(still), glm::vec3(0.0f));
    EXPECT_EQ(world.LinearVelocity(still), glm::vec3(0.0f));
}

INSTANTIATE_TEST_SUITE_P(Kinds, TriggerPassTest, ::testing::Values(true, false),
                         [](const auto& c) { return c.param ? "TriggerVsTrigger" : "TriggerVsSolid"; });

// Overlaps are decided by the shapes, not their bounds: each pair is tried just apart and just touching.
TEST_F(PhysicsWorldTest, TriggerOverlapFollowsTheShapes) {
    const glm::quat quarterTurn = glm::angleAxis(glm::radians(45.0f), glm::vec3(0.0f, 1.0f, 0.0f));
    const float diagonal = std::sqrt(2.0f);  // half-diagonal of a turned box of half-width 1
    struct Case {
        const char* name;
        ColliderDesc trigger;
        glm::vec3 triggerAt;
        ColliderDesc other;
        glm::quat otherTurn;
        bool otherIsTrigger;
        bool touching;
    };
    const ColliderDesc unitBox = ColliderDesc::Box({1.0f, 1.0f, 1.0f});
    const ColliderDesc ball = ColliderDesc::Sphere(0.5f);
    const ColliderDesc pill = ColliderDesc::Capsule(0.5f, 3.0f);  // y from -1.5 to 1.5
    const glm::quat none(1.0f, 0.0f, 0.0f, 0.0f);
    const Case cases[] = {
        // A box turned by 45° has its corners on the axes and a face 1 from the centre along the diagonal.
        {"sphere in the bounds of a turned box, off its face",
         ball,
         {1.1f, 0.0f, 1.1f},
         unitBox,
         quarterTurn,
         false,
         false},
        {"sphere on the turned box's face", ball, {1.05f, 0.0f, 1.05f}, unitBox, quarterTurn, false, true},
        {"sphere at the turned box's corner",
         ball,
         {diagonal + 0.45f, 0.0f, 0.0f},
         unitBox,
         quarterTurn,
         false,
         true},
        {"sphere just past the corner",
         ball,
         {diagonal + 0.55f, 0.0f, 0.0f},
         unitBox,
         quarterTurn,
         false,
         false},
        {"box trigger on a sphere, face apart", unitBox, {0.0f, 1.55f, 0.0f}, ball, none, false, false},
        {"box trigger on a sphere, face touching", unitBox, {0.0f, 1.45f, 0.0f}, ball, none, false, true},
        {"capsule beside a box", pill, {1.55f, 0.0f, 0.0f}, unitBox, none, true, false},
        {"capsule against a box", pill, {1.45f, 0.0f, 0.0f}, unitBox, none, true, true},
        {"capsule cap over a sphere", pill, {0.0f, 2.05f, 0.0f}, ball, none, false, false},
        {"capsule cap on a sphere", pill, {0.0f, 1.95f, 0.0f}, ball, none, false, true},
        {"boxes edge to edge, turned",
         unitBox,
         {1.0f + diagonal + 0.05f, 0.0f, 0.0f},
         unitBox,
         quarterTurn,
         true,
         false},
        {"boxes overlapping, turned",
         unitBox,
         {1.0f + diagonal - 0.05f, 0.0f, 0.0f},
         unitBox,
         quarterTurn,
         true,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsWorld fresh;
        BodyDesc still;
        still.type = BodyType::Static;
        still.rotation = c.otherTurn;
        ColliderDesc other = c.other;
        other.userId = 2;
        other.isTrigger = c.otherIsTrigger;
        fresh.AddCollider(fresh.CreateBody(still), other);
        BodyDesc moving;
        moving.type = BodyType::Kinematic;
        moving.position = c.triggerAt;
        ColliderDesc trigger = c.trigger;
        trigger.userId = 1;
        trigger.isTrigger = true;
        fresh.AddCollider(fresh.CreateBody(moving), trigger);
        fresh.Step(STEP);
        // Two triggers are reported once, under the one made first.
        EXPECT_EQ(Describe(fresh.TriggerEvents()),
                  c.touching ? (c.otherIsTrigger ? "enter 2-1(t) " : "enter 1-2 ") : "");
    }
}

// A trigger meets the collider of a body that it touches, not the body's other colliders.
TEST_F(PhysicsWorldTest, TriggerNamesTheColliderOfABodyItTouches) {
    const BodyId body = Body(BodyType::Static, {0.0f, 0.0f, 0.0f});
    ColliderDesc near = ColliderDesc::Sphere(0.5f);
    Add(body, near, 10, false);
    ColliderDesc far = ColliderDesc::Box({0.5f, 0.5f, 0.5f});
    far.center = {4.0f, 0.0f, 0.0f};
    Add(body, far, 11, false);
    const BodyId probe = Body(BodyType::Kinematic, {4.0f, 0.9f, 0.0f});
    Add(probe, ColliderDesc::Sphere(0.5f), 1, true);
    world.Step(STEP);
    EXPECT_EQ(Describe(world.TriggerEvents()), "enter 1-11 ");
    world.SetPosition(probe, {0.0f, 0.9f, 0.0f});
    world.Step(STEP);
    EXPECT_EQ(Describe(world.TriggerEvents()), "exit 1-11 enter 1-10 ");
}

// Feet sensor on a character: standing on a tile it overlaps the tile, never its own capsule.
TEST_F(PhysicsWorldTest, TriggerOnACharacterSensesTilesButNotItsOwnBody) {
    Tile({0.0f, 0.0f, 0.0f}, 100);
    const BodyId chara = Chara({0.0f, 0.5f, 0.0f}, 1);
    ColliderDesc feet = ColliderDesc::Sphere(0.2f);
    feet.center = {0.0f, 0.1f, 0.0f};
    Add(chara, feet, 2, true);
    std::string seen;
    for (int i = 0; i < 40; ++i) {
        world.Step(STEP);
        seen += Describe(world.TriggerEvents());
    }
    EXPECT_EQ(seen, "enter 2-100 ");
}

// Ways an overlap can end without anyone hearing about it, and coming back after it.
enum class Ending { RemoveTrigger, RemoveSolid, DestroySolidBody, DisableTrigger, ShrinkTriggerToNothing };

struct SilentEndTest : PhysicsWorldTest, ::testing::WithParamInterface<Ending> {};

TEST_P(SilentEndTest, GivesNoExitEvent) {
    const BodyId area = Body(BodyType::Static, {0.0f, 0.0f, 0.0f});
    const ColliderId trigger = Add(area, ColliderDesc::Box({2.0f, 1.0f, 2.0f}), 50, true);
    const BodyId chara = Body(BodyType::Dynamic, {0.0f, 0.0f, 0.0f}, false);
    const ColliderId solid = Add(chara, ColliderDesc::Sphere(0.5f), 1, false);
    world.Step(STEP);
    ASSERT_EQ(Describe(world.TriggerEvents()), "enter 50-1 ");

    const ColliderDesc whole = world.Collider(trigger);
    ColliderDesc nothing = whole;
    nothing.halfExtents = glm::vec3(0.0f);
    switch (GetParam()) {
        case Ending::RemoveTrigger:
            world.RemoveCollider(trigger);
            break;
        case Ending::RemoveSolid:
            world.RemoveCollider(solid);
            break;
        case Ending::DestroySolidBody:
            world.DestroyBody(chara);
            break;
        case Ending::DisableTrigger:
            world.SetColliderEnabled(trigger, false);
            break;
        case Ending::ShrinkTriggerToNothing:
            world.UpdateCollider(trigger, nothing);
            break;
    }
    for (int i = 0; i < 3; ++i) {
        world.Step(STEP);
        EXPECT_EQ(Describe(world.TriggerEvents()), "");
    }

    // A disabled or emptied trigger that comes back enters what it overlaps anew.
    if (GetParam() == Ending::DisableTrigger) world.SetColliderEnabled(trigger, true);
    if (GetParam() == Ending::ShrinkTriggerToNothing) world.UpdateCollider(trigger, whole);
    if (GetParam() == Ending::DisableTrigger || GetParam() == Ending::ShrinkTriggerToNothing) {
        world.Step(STEP);
        EXPECT_EQ(Describe(world.TriggerEvents()), "enter 50-1 ");
    }
}

INSTANTIATE_TEST_SUITE_P(Endings, SilentEndTest,
                         ::testing::Values(Ending::RemoveTrigger, Ending::RemoveSolid,
                                           Ending::DestroySolidBody, Ending::DisableTrigger,
                                           Ending::ShrinkTriggerToNothing));

// Switched off and on between two steps (a pooled bullet fired and taken again): the same overlap,
// found in the same order as before, still enters anew.
TEST_F(PhysicsWorldTest, TriggerSwitchedOffAndOnBetweenStepsEntersAgain) {
    const BodyId area = Body(BodyType::Static, {0.0f, 0.0f, 0.0f});
    const ColliderId trigger = Add(area, ColliderDesc::Box({2.0f, 1.0f, 2.0f}), 50, true);
    const BodyId chara = Body(BodyType::Dynamic, {0.0f, 0.0f, 0.0f}, false);
    Add(chara, ColliderDesc::Sphere(0.5f), 1, false);
    world.Step(STEP);
    ASSERT_EQ(Describe(world.TriggerEvents()), "enter 50-1 ");
    world.Step(STEP);
    ASSERT_EQ(Describe(world.TriggerEvents()), "");
    world.SetColliderEnabled(trigger, false);
    world.SetColliderEnabled(trigger, true);
    world.Step(STEP);
    EXPECT_EQ(Describe(world.TriggerEvents()), "enter 50-1 ");
}

// A bullet's sphere grows every frame while it charges; growing must not read as leaving and entering.
TEST_F(PhysicsWorldTest, GrowingTriggerKeepsItsOverlap) {
    const BodyId bullet = Body(BodyType::Kinematic, {0.0f, 0.0f, 0.0f});
    ColliderDesc sphere = ColliderDesc::Sphere(0.0f);  // uncharged: touches nothing
    const ColliderId trigger = Add(bullet, sphere, 7, true);
    const BodyId chara = Body(BodyType::Dynamic, {1.0f, 0.0f, 0.0f}, false);
    Add(chara, ColliderDesc::Sphere(0.5f), 1, false);
    world.Step(STEP);
    EXPECT_EQ(Describe(world.TriggerEvents()), "");

    std::string seen;
    for (const float radius : {0.3f, 0.6f, 0.9f, 1.2f}) {
        sphere.radius = radius;
        sphere.userId = 7;
        sphere.isTrigger = true;
        world.UpdateCollider(trigger, sphere);
        world.Step(STEP);
        seen += Describe(world.TriggerEvents());
    }
    EXPECT_EQ(seen, "enter 7-1 ");
    world.SetPosition(chara, {5.0f, 0.0f, 0.0f});
    world.Step(STEP);
    EXPECT_EQ(Describe(world.TriggerEvents()), "exit 7-1 ");
}

// Tiles keep their place in the trigger pass while they rest; moved between steps, they are sensed where
// they are now: sinking straight down under a foot sensor, or set aside under another, each change is
// told once and never again while the tile stays.
TEST_F(PhysicsWorldTest, TileMovedBetweenStepsIsSensedWhereItIsNow) {
    std::vector<BodyId> tiles;
    for (int x = 0; x < 5; ++x)
        for (int z = 0; z < 5; ++z) tiles.push_back(Tile({x * 2.0f, 0.0f, z * 2.0f}, 100 + x * 5 + z));
    // Sensors resting a little into the tiles at (0, 0) and (2, 4), and one beside the field.
    const BodyId sensors = Body(BodyType::Static, {0.0f, 0.0f, 0.0f});
    ColliderDesc feet = ColliderDesc::Sphere(0.2f);
    feet.center = {0.0f, 0.1f, 0.0f};
    Add(sensors, feet, 1, true);
    feet.center = {4.0f, 0.1f, 8.0f};
    Add(sensors, feet, 2, true);
    feet.center = {20.0f, 0.1f, 0.0f};
    Add(sensors, feet, 3, true);
    world.Step(STEP);
    ASSERT_EQ(Describe(world.TriggerEvents()), "enter 1-100 enter 2-114 ");
    EXPECT_EQ(StepsSeen(6), "");

    // Sinking: a little per step, the way a dropped tile goes; the sensor loses it once.
    std::string seen;
    for (int i = 1; i <= 10; ++i) {
        world.SetPosition(tiles[0], {0.0f, -0.25f - 0.1f * i, 0.0f});
        world.Step(STEP);
        seen += Describe(world.TriggerEvents());
    }
    EXPECT_EQ(seen, "exit 1-100 ");
    EXPECT_EQ(StepsSeen(6), "");

    // Set aside into other cells: under sensor 3 beside the field, then back home under sensor 1.
    world.SetPosition(tiles[0], {20.0f, -0.25f, 0.0f});
    world.Step(STEP);
    EXPECT_EQ(Describe(world.TriggerEvents()), "enter 3-100 ");
    EXPECT_EQ(StepsSeen(6), "");
    world.Teleport(tiles[0], {0.0f, -0.25f, 0.0f}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    world.Step(STEP);
    EXPECT_EQ(Describe(world.TriggerEvents()), "exit 3-100 enter 1-100 ");

    // A tile taken away and a new one laid under sensor 2 in the same step.
    world.DestroyBody(tiles[14]);
    const BodyId laid = Tile({4.0f, 0.0f, 8.0f}, 200);
    world.Step(STEP);
    EXPECT_EQ(Describe(world.TriggerEvents()), "enter 2-200 ");
    EXPECT_EQ(StepsSeen(6), "");
    world.DestroyBody(laid);
    EXPECT_EQ(StepsSeen(2), "");  // a removed collider's overlaps end silently
}

// Bullets join and leave all match long: each one that joins is sorted in among the others and meets
// exactly what it reaches, wherever along x it joins.
TEST_F(PhysicsWorldTest, TriggersJoiningAnywhereAlongXMeetWhatTheyReach) {
    std::vector<BodyId> charas;
    for (int i = 0; i < 6; ++i) {
        charas.push_back(Body(BodyType::Dynamic, {i * 3.0f, 0.0f, 0.0f}, false));
        Add(charas.back(), ColliderDesc::Sphere(0.5f), 1 + i, false);
    }
    world.Step(STEP);
    std::string seen;
    for (const int i : {4, 1, 5, 0, 3, 2}) {  // out of order along x
        const BodyId bullet = Body(BodyType::Kinematic, {i * 3.0f + 0.6f, 0.0f, 0.0f});
        Add(bullet, ColliderDesc::Sphere(0.3f), 10 + i, true);
        world.Step(STEP);
        seen += Describe(world.TriggerEvents());
    }
    EXPECT_EQ(seen, "enter 14-5 enter 11-2 enter 15-6 enter 10-1 enter 13-4 enter 12-3 ");
    world.Step(STEP);
    EXPECT_EQ(Describe(world.TriggerEvents()), "");
}

// A trigger whose body has kept still is not placed again each step; posed, resized or put on another
// layer after resting, it is seen as it is now, and each change is told once.
TEST_F(PhysicsWorldTest, RestingTriggerChangedAfterRestIsSeenAnew) {
    constexpr int OTHER_LAYER = 6;
    world.SetLayerCollision(OTHER_LAYER, 0, false);
    const BodyId chara = Body(BodyType::Dynamic, {0.0f, 0.0f, 0.0f}, false);
    Add(chara, ColliderDesc::Sphere(0.5f), 1, false);
    const BodyId held = Body(BodyType::Kinematic, {3.0f, 0.0f, 0.0f});
    ColliderDesc sphere = ColliderDesc::Sphere(0.3f);
    sphere.userId = 7;
    sphere.isTrigger = true;
    const ColliderId trigger = world.AddCollider(held, sphere);
    EXPECT_EQ(StepsSeen(8), "");  // resting, 3 apart

    struct Change {
        const char* name;
        float x, radius;
        int layer;
        const char* seen;
    };
    const Change changes[] = {
        {"posed onto it", 0.6f, 0.3f, 0, "enter 7-1 "},
        {"posed away", 3.0f, 0.3f, 0, "exit 7-1 "},
        {"grown to reach it", 3.0f, 2.8f, 0, "enter 7-1 "},
        {"on a layer that meets nothing", 3.0f, 2.8f, OTHER_LAYER, "exit 7-1 "},
        {"back on its layer", 3.0f, 2.8f, 0, "enter 7-1 "},
        {"shrunk", 3.0f, 0.3f, 0, "exit 7-1 "},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        world.SetPosition(held, {c.x, 0.0f, 0.0f});
        sphere.radius = c.radius;
        sphere.layer = c.layer;
        world.UpdateCollider(trigger, sphere);
        EXPECT_EQ(StepsSeen(1), c.seen);
        EXPECT_EQ(StepsSeen(8), "");  // and it rests again
    }
}

// A body that rested as kinematic and is then handed to the simulation falls, and its trigger and solid
// go with it: the trigger senses the tile it lands on, and a cast finds the solid where it fell.
TEST_F(PhysicsWorldTest, RestingKinematicBodyTurnedDynamicIsFollowed) {
    Tile({0.0f, -6.0f, 0.0f}, 100, {4.0f, 0.25f, 4.0f});
    const BodyId crate = Body(BodyType::Kinematic, {0.0f, 0.0f, 0.0f});
    Add(crate, ColliderDesc::Sphere(0.5f), 1, false);
    Add(crate, ColliderDesc::Sphere(0.6f), 2, true);
    Steps(8);  // kept still long enough to rest
    world.SetType(crate, BodyType::Dynamic);
    std::string seen;
    for (int i = 0; i < 100; ++i) {
        world.Step(STEP);
        seen += Describe(world.TriggerEvents());
    }
    EXPECT_NEAR(world.Position(crate).y, -5.5f, 0.05f) << "landed on the tile";
    EXPECT_EQ(seen, "enter 2-100 ");
    const auto hit = world.SphereCast({0.0f, -1.0f, 0.0f}, 0.1f, {0.0f, -1.0f, 0.0f}, 10.0f, 1u, false);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->userId, 1u);
}

TEST_F(PhysicsWorldTest, LayersTurnedOffNeitherCollideNorSense) {
    constexpr int GHOST_LAYER = 5;
    world.SetLayerCollision(GHOST_LAYER, FIELD_LAYER, false);
    EXPECT_FALSE(world.LayersCollide(FIELD_LAYER, GHOST_LAYER));
    Tile({0.0f, 0.0f, 0.0f}, 100, {4.0f, 0.25f, 4.0f});
    const BodyId ghost = Body(BodyType::Dynamic, {0.0f, 1.0f, 0.0f});
    ColliderDesc body = ColliderDesc::Sphere(0.5f);
    body.layer = GHOST_LAYER;
    Add(ghost, body, 1, false);
    ColliderDesc sensor = ColliderDesc::Sphere(0.6f);
    sensor.layer = GHOST_LAYER;
    Add(ghost, sensor, 2, true);
    const BodyId solid = Chara({3.0f, 0.0f, 0.0f}, 3);
    std::string seen;
    for (int i = 0; i < 50; ++i) {
        world.Step(STEP);
        seen += Describe(world.TriggerEvents());
    }
    EXPECT_LT(world.Position(ghost).y, -2.0f) << "fell through the tile";
    EXPECT_NEAR(world.Position(solid).y, 0.0f, 0.02f) << "other layers still stand on it";
    EXPECT_EQ(seen, "");
}

TEST_F(PhysicsWorldTest, TriggerOnlyKinematicBodyMovesSensesAndTurnsSolid) {
    const BodyId ball = Body(BodyType::Dynamic, {4.0f, 0.0f, 0.0f}, false);
    Add(ball, ColliderDesc::Sphere(0.5f), 1, false);
    const BodyId shot = Body(BodyType::Kinematic, {0.0f, 0.0f, 0.0f});
    Add(shot, ColliderDesc::Sphere(0.5f), 60, true);
    std::string seen;
    for (int i = 1; i <= 10; ++i) {
        world.SetPosition(shot, {0.4f * float(i), 0.0f, 0.0f});
        world.Step(STEP);
        seen += Describe(world.TriggerEvents());
    }
    EXPECT_NEAR(world.LinearVelocity(shot).x, 0.4f / STEP, 1e-3f);
    EXPECT_EQ(seen, "enter 60-1 ");
    EXPECT_EQ(world.Position(ball), glm::vec3(4.0f, 0.0f, 0.0f)) << "a trigger pushes nothing";

    const auto down = [&] {
        auto hit = world.SphereCast({4.0f, 10.0f, 0.0f}, 0.1f, {0.0f, -1.0f, 0.0f}, 20.0f, ~0u, false);
        return hit ? hit->userId : 0u;
    };
    world.Teleport(ball, {4.0f, -30.0f, 0.0f}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    world.Step(STEP);
    EXPECT_EQ(down(), 0u);
    const ColliderId solid = Add(shot, ColliderDesc::Box({0.5f, 0.5f, 0.5f}), 61, false);
    EXPECT_EQ(down(), 61u);
    world.RemoveCollider(solid);
    EXPECT_EQ(down(), 0u);
}

// A solid taken away in the same step as another resting solid is resized or moved: the one that changed
// is still found where it is now (its entry is read again, not kept from before).
TEST_F(PhysicsWorldTest, RestingSolidChangedWhileAnotherLeavesIsFoundAnew) {
    for (const bool resize : {true, false}) {
        SCOPED_TRACE(resize ? "resized" : "moved");
        const float z = resize ? 0.0f : 100.0f;
        const BodyId sensor = Body(BodyType::Kinematic, {0, 0, z}, false);
        Add(sensor, ColliderDesc::Sphere(0.5f), 1, true);
        const BodyId leaving = Body(BodyType::Kinematic, {50, 0, z}, false);
        Add(leaving, ColliderDesc::Sphere(0.5f), 2, false);
        const BodyId changed = Body(BodyType::Kinematic, {3, 0, z}, false);
        const ColliderId shape = Add(changed, ColliderDesc::Sphere(0.5f), 3, false);
        EXPECT_EQ(StepsSeen(2), "");
        world.DestroyBody(leaving);
        if (resize) {
            ColliderDesc d = world.Collider(shape);
            d.radius = 3.0f;
            world.UpdateCollider(shape, d);
        } else {
            world.SetPosition(changed, {0.5f, 0, z});
        }
        EXPECT_EQ(StepsSeen(1), "enter 1-3 ");
        world.DestroyBody(sensor);
        world.DestroyBody(changed);
    }
}

}  // namespace
}  // namespace eng

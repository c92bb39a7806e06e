// Behaviour of the physics world: falling, riding sinking tiles, trigger events, sphere casts, teleports,
// repeatability.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/base/Log.h"
#include "engine/core/physics/PhysicsWorld.h"

namespace eng {
namespace {

// Drives a PhysicsWorld through its public calls in steps of 0.02 s and checks the positions,
// velocities, trigger events and sphere casts that result. The fixture owns the world, and its
// helpers make a body first and then attach a collider, since AddCollider needs the body's handle.
// Tests move bodies, call Step and read TriggerEvents before the next Step, because the list
// covers the last step alone. Describe turns that list into text, so one string comparison checks
// kind, pairing, number and order. RunMatch uses the same text to compare whole runs.
constexpr float STEP = 0.02f;
constexpr int FIELD_LAYER = 3;

// GoogleTest builds a new fixture for each test and each parameter, so the world starts empty and
// no handle or event carries over.
struct PhysicsWorldTest : ::testing::Test {
    PhysicsWorld world;

    // The body has no shape yet: until the caller adds a collider there is nothing for triggers,
    // contacts or casts to meet.
    BodyId Body(BodyType type, glm::vec3 position, bool useGravity = true) {
        BodyDesc d;
        d.type = type;
        d.position = position;
        d.useGravity = useGravity;
        return world.CreateBody(d);
    }
    // A character: a capsule two units tall with its feet at the body's origin and rotation locked.
    BodyId Chara(glm::vec3 feet, std::uint64_t userId) {
        // The type stays at the BodyDesc default. The tests rely on that being dynamic, as
        // characters are expected to fall, land and be pushed.
        BodyDesc d;
        d.position = feet;
        d.lockRotation = glm::bvec3(true);
        const BodyId id = world.CreateBody(d);
        ColliderDesc capsule = ColliderDesc::Capsule(0.5f, 2.0f);
        // Raising the two-unit capsule by 1 makes it span y 0 to 2 above the origin, so
        // Position(chara).y is the height of the feet and compares directly with the top of a
        // tile.
        capsule.center = {0.0f, 1.0f, 0.0f};
        capsule.userId = userId;
        world.AddCollider(id, capsule);
        return id;
    }
    // A kinematic ground tile whose top face is at `top`.
    BodyId Tile(glm::vec3 topCentre, std::uint64_t userId, glm::vec3 halfExtents = {1.0f, 0.25f, 1.0f}) {
        // The body sits at the centre of the box, half a height below the top: a top at 0 with
        // half-height 0.25 gives y -0.25. Tests that move a tile later must subtract the same
        // 0.25.
        const BodyId id = Body(BodyType::Kinematic, topCentre - glm::vec3(0.0f, halfExtents.y, 0.0f));
        ColliderDesc box = ColliderDesc::Box(halfExtents);
        box.layer = FIELD_LAYER;
        box.userId = userId;
        world.AddCollider(id, box);
        return id;
    }
    // The descriptor is taken by value, so the id and trigger flag are written to a copy. A caller
    // that later passes its own descriptor to UpdateCollider has to set both again.
    ColliderId Add(BodyId body, ColliderDesc d, std::uint64_t userId, bool trigger) {
        d.userId = userId;
        d.isTrigger = trigger;
        return world.AddCollider(body, d);
    }
    // Events of the steps in between go unread; tests that need them all loop over Step
    // themselves.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) world.Step(STEP);
    }
};

// Each event ends in a space, and an empty list gives an empty string. The space matters to
// searches: "enter 91-1 " matches neither user 12 nor a trigger, which would read "91-1(t) ".
std::string Describe(const std::vector<TriggerEvent>& events) {
    std::string s;
    for (const TriggerEvent& e : events) {
        s += e.kind == TriggerEvent::Kind::Enter ? "enter " : "exit ";
        s += std::to_string(e.triggerUserId) + "-" + std::to_string(e.otherUserId);
        s += e.otherIsTrigger ? "(t) " : " ";
    }
    return s;
}

TEST_F(PhysicsWorldTest, DynamicBodiesFallUnderGravityUnlessItIsOff) {
    const BodyId falling = Body(BodyType::Dynamic, {0.0f, 10.0f, 0.0f});
    const BodyId floating = Body(BodyType::Dynamic, {3.0f, 10.0f, 0.0f}, false);
    world.AddCollider(falling, ColliderDesc::Sphere(0.5f));
    world.AddCollider(floating, ColliderDesc::Sphere(0.5f));
    Steps(50);  // one second
    // The formula gives a drop of 4.905, but stepping adds gravity to the velocity before moving,
    // so 50 steps drop 9.81 * 0.02 * 0.02 * 1275, about 5.003. The tolerance of 0.15 covers that
    // difference of 0.098.
    EXPECT_NEAR(world.Position(falling).y, 10.0f - 0.5f * 9.81f, 0.15f);
    EXPECT_NEAR(world.LinearVelocity(falling).y, -9.81f, 0.05f);
    EXPECT_FLOAT_EQ(world.Position(floating).y, 10.0f);

    world.SetUseGravity(floating, true);
    // Ten steps of gravity drop the body about 0.22, to roughly 9.78, so 9.9 tells falling from
    // hanging still.
    Steps(10);
    EXPECT_LT(world.Position(floating).y, 9.9f);
}

TEST_F(PhysicsWorldTest, KinematicBodyTurnedDynamicStartsFalling) {
    const BodyId body = Body(BodyType::Kinematic, {0.0f, 5.0f, 0.0f});
    world.AddCollider(body, ColliderDesc::Box({0.5f, 0.5f, 0.5f}));
    // Gravity is on for this body from the start, so these steps also show that it has no effect
    // while the body is kinematic.
    Steps(10);
    EXPECT_FLOAT_EQ(world.Position(body).y, 5.0f);
    world.SetType(body, BodyType::Dynamic);
    // 25 steps drop about 1.28, from 5 to roughly 3.72, provided that falling starts at once after
    // the change of type.
    Steps(25);
    EXPECT_LT(world.Position(body).y, 4.0f);
}

TEST_F(PhysicsWorldTest, CapsuleStandingOnASinkingTileRidesDownWithIt) {
    const BodyId tile = Tile({0.0f, 0.0f, 0.0f}, 100);
    // Standing off the tile's centre makes sideways drift or a pull towards the middle show up in
    // the x and z checks below.
    const BodyId chara = Chara({0.2f, 0.0f, -0.3f}, 1);
    Steps(25);
    ASSERT_NEAR(world.Position(chara).y, 0.0f, 0.02f) << "settles on the tile";

    float top = 0.0f;
    for (int i = 0; i < 100; ++i) {
        // 0.05 per step is 2.5 units a second. The character starts at rest and needs about 25
        // steps of falling to catch up with the tile, so the loop checks only that it does not
        // sink below the top; resting on it is checked at the end.
        top -= 0.05f;
        world.SetPosition(tile, {0.0f, top - 0.25f, 0.0f});
        world.Step(STEP);
        ASSERT_GE(world.Position(chara).y, top - 0.05f) << "never falls through the tile, step " << i;
    }
    // No velocity was ever set on the tile: it must follow from the last move, -0.05 / 0.02 =
    // -2.5.
    EXPECT_NEAR(world.LinearVelocity(tile).y, -2.5f, 1e-3f);
    EXPECT_NEAR(world.Position(chara).y, top, 0.01f) << "resting on the tile, five units down";
    EXPECT_NEAR(world.Position(chara).x, 0.2f, 0.01f);
    EXPECT_NEAR(world.Position(chara).z, -0.3f, 0.01f);
    EXPECT_FLOAT_EQ(world.Rotation(chara).w, 1.0f) << "rotation stays locked";
}

// A trigger sphere slides through a resting collider: one enter, one exit, and the collider is not pushed.
struct TriggerPassTest : PhysicsWorldTest, ::testing::WithParamInterface<bool> {};

TEST_P(TriggerPassTest, ReportsEnterThenExitWithoutPushing) {
    const bool otherIsTrigger = GetParam();
    // Starting at -3.1 and moving by 0.2 gives centres at -1.1, -0.9, 0.9 and 1.1 but never at
    // exactly 1 apart, where rounding would decide the step of the event.
    const BodyId mover = Body(BodyType::Kinematic, {-3.1f, 0.0f, 0.0f});
    Add(mover, ColliderDesc::Sphere(0.5f), 7, true);
    const BodyId still = Body(BodyType::Dynamic, {0.0f, 0.0f, 0.0f}, false);
    Add(still, ColliderDesc::Sphere(0.5f), 9, otherIsTrigger);

    std::string seen;
    // -1 stands for an event not seen, so a missing one fails the step checks.
    int enterStep = -1, exitStep = -1;
    for (int i = 0; i < 30; ++i) {
        world.SetPosition(mover, {-3.1f + 0.2f * (i + 1), 0.0f, 0.0f});
        world.Step(STEP);
        // A later event of the same kind would overwrite the step, so these two numbers alone do
        // not prove there was one of each; the collected string does.
        for (const TriggerEvent& e : world.TriggerEvents())
            (e.kind == TriggerEvent::Kind::Enter ? enterStep : exitStep) = i;
        seen += Describe(world.TriggerEvents());
    }
    // The mover comes first in both variants: against a solid because it is the trigger, against
    // another trigger because it was made first.
    const std::string other = otherIsTrigger ? "9(t) " : "9 ";
    EXPECT_EQ(seen, "enter 7-" + other + "exit 7-" + other);
    // Spheres of radius 0.5 overlap while the centres are less than 1 apart: x in (-1, 1).
    EXPECT_EQ(enterStep, 10);  // x = -0.9
    EXPECT_EQ(exitStep, 20);   // x = 1.1
    // Exact comparison is meant here: without gravity or a push, not even the last bit of the
    // position or velocity may change.
    EXPECT_EQ(world.Position(still), glm::vec3(0.0f));
    EXPECT_EQ(world.LinearVelocity(still), glm::vec3(0.0f));
}

INSTANTIATE_TEST_SUITE_P(Kinds, TriggerPassTest, ::testing::Values(true, false),
                         [](const auto& c) { return c.param ? "TriggerVsTrigger" : "TriggerVsSolid"; });

// Overlaps are decided by the shapes, not their bounds: each pair is tried just apart and just touching.
TEST_F(PhysicsWorldTest, TriggerOverlapFollowsTheShapes) {
    // A turn of 45 degrees about y brings the box's vertical edges onto the x and z axes, so its
    // bounds reach 1.414 there instead of 1. That leaves room inside the bounds but outside the
    // shape.
    const glm::quat quarterTurn = glm::angleAxis(glm::radians(45.0f), glm::vec3(0.0f, 1.0f, 0.0f));
    const float diagonal = std::sqrt(2.0f);  // half-diagonal of a turned box of half-width 1
    struct Case {
        const char* name;
        // The descriptors here carry shapes only; ids and trigger flags are filled in by the loop.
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
    // Each distance misses or passes the limit by a little. A sphere at (1.1, 1.1) is 1.556 from
    // the centre, 0.556 off the face and so beyond its radius of 0.5; at (1.05, 1.05) it is 1.485
    // away, 0.485 off the face, and touches. For the upright pairs the limit is the sum of the
    // half-sizes: the capsule against the box meets at 0.5 + 1 = 1.5, tried at 1.55 and 1.45.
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
        // A world for each case keeps the pairs apart, so the first step must report this pair's
        // enter or nothing.
        PhysicsWorld fresh;
        BodyDesc still;
        // Neither body is dynamic, so the overlap has to be found without anything being
        // simulated.
        still.type = BodyType::Static;
        still.rotation = c.otherTurn;
        ColliderDesc other = c.other;
        other.userId = 2;
        other.isTrigger = c.otherIsTrigger;
        // This body must be made before the trigger's. For two triggers the order decides the
        // naming, giving "enter 2-1(t) "; a solid is named second whatever the order, giving
        // "enter 1-2 ".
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
    // The box's top is at 0.5, so the probe's centre at 0.9 is 0.4 above it, within its radius of
    // 0.5. The sphere at the origin is far out of reach.
    const BodyId probe = Body(BodyType::Kinematic, {4.0f, 0.9f, 0.0f});
    Add(probe, ColliderDesc::Sphere(0.5f), 1, true);
    world.Step(STEP);
    EXPECT_EQ(Describe(world.TriggerEvents()), "enter 1-11 ");
    // Above the sphere the centres are 0.9 apart, less than the two radii. One move thus leaves
    // one collider and enters another of the same body, which must give two events in the same
    // step, the exit first.
    world.SetPosition(probe, {0.0f, 0.9f, 0.0f});
    world.Step(STEP);
    EXPECT_EQ(Describe(world.TriggerEvents()), "exit 1-11 enter 1-10 ");
}

// Feet sensor on a character: standing on a tile it overlaps the tile, never its own capsule.
TEST_F(PhysicsWorldTest, TriggerOnACharacterSensesTilesButNotItsOwnBody) {
    Tile({0.0f, 0.0f, 0.0f}, 100);
    const BodyId chara = Chara({0.0f, 0.5f, 0.0f}, 1);
    // The sensor spans 0.1 below the feet to 0.3 above them, so it lies partly in the character's
    // own capsule from the first step. A pair of the same body would show up as "enter 2-1 ".
    ColliderDesc feet = ColliderDesc::Sphere(0.2f);
    feet.center = {0.0f, 0.1f, 0.0f};
    Add(chara, feet, 2, true);
    std::string seen;
    for (int i = 0; i < 40; ++i) {
        world.Step(STEP);
        seen += Describe(world.TriggerEvents());
    }
    // A single enter also means that landing and resting do not make the overlap flicker.
    EXPECT_EQ(seen, "enter 2-100 ");
}

// Ways an overlap can end without anyone hearing about it, and coming back after it.
enum class Ending { RemoveTrigger, RemoveSolid, DestroySolidBody, DisableTrigger, ShrinkTriggerToNothing };

// The parameter picks the one way in which the overlap ends in that run.
struct SilentEndTest : PhysicsWorldTest, ::testing::WithParamInterface<Ending> {};

TEST_P(SilentEndTest, GivesNoExitEvent) {
    const BodyId area = Body(BodyType::Static, {0.0f, 0.0f, 0.0f});
    const ColliderId trigger = Add(area, ColliderDesc::Box({2.0f, 1.0f, 2.0f}), 50, true);
    const BodyId chara = Body(BodyType::Dynamic, {0.0f, 0.0f, 0.0f}, false);
    const ColliderId solid = Add(chara, ColliderDesc::Sphere(0.5f), 1, false);
    world.Step(STEP);
    // The enter has to be seen first; without an overlap, the silence checked below would prove
    // nothing.
    ASSERT_EQ(Describe(world.TriggerEvents()), "enter 50-1 ");

    // Copied before anything changes, so the trigger can be restored later with its id, trigger
    // flag and size. The emptied copy differs from it in the half extents alone.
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
    // Three steps, so that an exit reported late is caught too.
    for (int i = 0; i < 3; ++i) {
        world.Step(STEP);
        EXPECT_EQ(Describe(world.TriggerEvents()), "");
    }

    // A disabled or emptied trigger that comes back enters what it overlaps anew.
    if (GetParam() == Ending::DisableTrigger) world.SetColliderEnabled(trigger, true);
    // The other endings destroyed a collider or a body, leaving nothing to bring back.
    if (GetParam() == Ending::ShrinkTriggerToNothing) world.UpdateCollider(trigger, whole);
    if (GetParam() == Ending::DisableTrigger || GetParam() == Ending::ShrinkTriggerToNothing) {
        // The bodies have not moved, so a new enter shows that the old pair was forgotten rather
        // than still counted as overlapping.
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
    // A step without events shows that the overlap is established and that staying inside reports
    // nothing.
    world.Step(STEP);
    ASSERT_EQ(Describe(world.TriggerEvents()), "");
    // No step runs between the two calls. Comparing the overlaps of one step with those of the
    // next would show no change, so the switch itself has to end the old overlap.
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
    // The other sphere's near side is 0.5 from the bullet's centre: radius 0.3 falls short, 0.6
    // enters, and 0.9 and 1.2 must add nothing.
    for (const float radius : {0.3f, 0.6f, 0.9f, 1.2f}) {
        sphere.radius = radius;
        // UpdateCollider takes a whole descriptor, and this one never received the id and flag
        // that Add wrote to its copy.
        sphere.userId = 7;
        sphere.isTrigger = true;
        world.UpdateCollider(trigger, sphere);
        world.Step(STEP);
        seen += Describe(world.TriggerEvents());
    }
    EXPECT_EQ(seen, "enter 7-1 ");
    // At 5 units the spheres are well clear, as their radii add up to 1.7: a grown trigger still
    // reports a real exit.
    world.SetPosition(chara, {5.0f, 0.0f, 0.0f});
    world.Step(STEP);
    EXPECT_EQ(Describe(world.TriggerEvents()), "exit 7-1 ");
}

TEST_F(PhysicsWorldTest, LayersTurnedOffNeitherCollideNorSense) {
    constexpr int GHOST_LAYER = 5;
    world.SetLayerCollision(GHOST_LAYER, FIELD_LAYER, false);
    // Asked with the layers the other way round, as the setting must hold for the pair in either
    // order.
    EXPECT_FALSE(world.LayersCollide(FIELD_LAYER, GHOST_LAYER));
    // Wide enough to lie under both the ghost at x 0 and the character at x 3, which stand too far
    // apart to touch each other.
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
    // Fifty steps of free fall take the ghost from 1 to about -4; a ghost held by the tile would
    // stay above 0.
    EXPECT_LT(world.Position(ghost).y, -2.0f) << "fell through the tile";
    EXPECT_NEAR(world.Position(solid).y, 0.0f, 0.02f) << "other layers still stand on it";
    EXPECT_EQ(seen, "");
}

TEST_F(PhysicsWorldTest, TeleportMovesWithinTheStepAndKeepsVelocity) {
    // The wall fills x 2.25 to 2.75 over the whole height used, so the straight way from x 0 to x
    // 5 goes through it.
    const BodyId wall = Body(BodyType::Static, {2.5f, 0.0f, 0.0f});
    Add(wall, ColliderDesc::Box({0.25f, 50.0f, 50.0f}), 90, false);
    const BodyId goal = Body(BodyType::Static, {5.0f, 20.0f, 0.0f});
    Add(goal, ColliderDesc::Box({1.0f, 1.0f, 1.0f}), 91, true);
    const BodyId ball = Body(BodyType::Dynamic, {0.0f, 40.0f, 0.0f});
    Add(ball, ColliderDesc::Sphere(0.5f), 1, false);
    // Ten steps bring the ball to about -1.96, which gives the teleport a velocity to keep.
    Steps(10);
    const glm::vec3 velocity = world.LinearVelocity(ball);
    ASSERT_LT(velocity.y, -1.5f);

    world.SetPosition(ball, {5.0f, 20.0f, 0.0f});  // across the wall, into the trigger
    EXPECT_EQ(world.Position(ball), glm::vec3(5.0f, 20.0f, 0.0f));
    world.Step(STEP);
    EXPECT_EQ(Describe(world.TriggerEvents()), "enter 91-1 ");
    EXPECT_FLOAT_EQ(world.Position(ball).x, 5.0f) << "no push from the wall it skipped";
    // The step adds gravity to the kept velocity and then moves by the result: -1.962 - 0.196 =
    // -2.158, so y becomes about 19.957. A velocity lost or derived from the jump would land
    // elsewhere.
    EXPECT_NEAR(world.Position(ball).y, 20.0f + (velocity.y - 9.81f * STEP) * STEP, 1e-4f);
}

TEST_F(PhysicsWorldTest, KinematicMovesHaveVelocityButTeleportsDoNot) {
    const BodyId tile = Tile({0.0f, 0.0f, 0.0f}, 100);
    world.SetPosition(tile, {0.1f, -0.25f, 0.0f});
    world.Step(STEP);
    EXPECT_NEAR(world.LinearVelocity(tile).x, 0.1f / STEP, 1e-3f);
    // With no new move, this step has to bring the velocity back to exactly zero, or whatever
    // stands on the tile would go on being carried.
    world.Step(STEP);
    EXPECT_EQ(world.LinearVelocity(tile), glm::vec3(0.0f)) << "left alone, it rests";

    // Put in place under a character standing on it: the tile does not drag the character along.
    const BodyId chara = Chara({0.1f, 0.0f, 0.0f}, 1);
    Steps(10);
    // The tile now spans x -0.4 to 1.6, so the character at 0.1 still stands on it. The same move
    // by SetPosition would count as 0.5 / 0.02 = 25 units a second.
    world.Teleport(tile, {0.6f, -0.25f, 0.0f}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    world.Step(STEP);
    EXPECT_EQ(world.LinearVelocity(tile), glm::vec3(0.0f));
    EXPECT_EQ(world.Position(tile), glm::vec3(0.6f, -0.25f, 0.0f));
    EXPECT_NEAR(world.Position(chara).x, 0.1f, 1e-4f);
}

TEST_F(PhysicsWorldTest, CapsulesPushEachOtherApart) {
    const BodyId floor = Body(BodyType::Static, {0.0f, -0.5f, 0.0f});
    Add(floor, ColliderDesc::Box({20.0f, 0.5f, 20.0f}), 100, false);
    // The centres start 0.6 apart with radii of 0.5, so the capsules overlap by 0.4 and must be
    // separated to about 1. Starting symmetrically about x 0 lets the sum of the positions show
    // whether the push was shared.
    const BodyId a = Chara({-0.3f, 0.0f, 0.0f}, 1);
    const BodyId b = Chara({0.3f, 0.0f, 0.0f}, 2);
    Steps(50);
    EXPECT_GE(world.Position(b).x - world.Position(a).x, 0.98f) << "radii 0.5 each";
    EXPECT_NEAR(world.Position(a).x + world.Position(b).x, 0.0f, 0.01f) << "equal masses share the push";
    EXPECT_NEAR(world.Position(b).y, 0.0f, 0.02f);

    // A character walked by moving its body shoves the one in its way.
    const float bStart = world.Position(b).x;
    for (int i = 0; i < 40; ++i) {
        // Read anew each step, because contact may have pushed this character back. Adding to a
        // position kept by the test would undo that push.
        glm::vec3 p = world.Position(a);
        world.SetPosition(a, p + glm::vec3(0.05f, 0.0f, 0.0f));
        world.Step(STEP);
    }
    EXPECT_GT(world.Position(b).x, bStart + 0.5f);
    // Each move places the body straight into the other one, so some overlap is allowed: up to 0.3
    // of the 1 unit between centres.
    EXPECT_GE(world.Position(b).x - world.Position(a).x, 0.7f) << "overlap stays shallow";
    EXPECT_FLOAT_EQ(world.Rotation(b).w, 1.0f);
}

// A small match: tiles sinking, characters landing and shoving, a bullet trigger sweeping through.
std::string RunMatch(PhysicsWorld& world, int steps) {
    std::vector<BodyId> tiles, charas;
    for (int i = 0; i < 9; ++i) {
        BodyDesc d;
        d.type = BodyType::Kinematic;
        // A three by three field with centres at -2, 0 and 2 and no gaps; index 4 is the middle
        // tile at the origin, the one that sinks later.
        d.position = {float(i % 3) * 2.0f - 2.0f, -0.25f, float(i / 3) * 2.0f - 2.0f};
        tiles.push_back(world.CreateBody(d));
        ColliderDesc box = ColliderDesc::Box({1.0f, 0.25f, 1.0f});
        box.layer = FIELD_LAYER;
        // Tiles use ids 100 to 108, characters 1 to 6, their feet 20 to 25 and the bullet 50, so
        // the log shows who met whom.
        box.userId = 100 + i;
        world.AddCollider(tiles.back(), box);
    }
    for (int i = 0; i < 6; ++i) {
        BodyDesc d;
        // Spacings of 0.7 and 0.6 are less than two radii, so characters crowd each other, and
        // each starts 0.3 higher than the last so that they do not all land together.
        d.position = {float(i % 3) * 0.7f - 0.7f, 0.5f + 0.3f * i, float(i / 3) * 0.6f - 0.3f};
        d.lockRotation = glm::bvec3(true);
        charas.push_back(world.CreateBody(d));
        ColliderDesc capsule = ColliderDesc::Capsule(0.5f, 2.0f);
        capsule.center = {0.0f, 1.0f, 0.0f};
        capsule.userId = i + 1;
        world.AddCollider(charas.back(), capsule);
        ColliderDesc feet = ColliderDesc::Sphere(0.2f);
        feet.isTrigger = true;
        feet.userId = 20 + i;
        world.AddCollider(charas.back(), feet);
    }
    BodyDesc bulletDesc;
    bulletDesc.type = BodyType::Kinematic;
    bulletDesc.position = {-4.0f, 1.0f, 0.0f};
    const BodyId bullet = world.CreateBody(bulletDesc);
    ColliderDesc sphere = ColliderDesc::Sphere(0.6f);
    sphere.isTrigger = true;
    sphere.userId = 50;
    world.AddCollider(bullet, sphere);

    std::string log;
    for (int s = 0; s < steps; ++s) {
        if (s >= 60) {  // the middle tile sinks
            const glm::vec3 p = world.Position(tiles[4]);
            world.SetPosition(tiles[4], p - glm::vec3(0.0f, 0.05f, 0.0f));
        }
        // Over 200 steps the bullet goes from x -4 to 3.96 at height 1, the middle of a character
        // standing on the field.
        world.SetPosition(bullet, {-4.0f + 0.04f * s, 1.0f, 0.0f});
        world.Step(STEP);
        log += Describe(world.TriggerEvents());
    }
    for (const BodyId c : charas) {
        const glm::vec3 p = world.Position(c);
        // The bit patterns are logged because to_string on a float keeps six decimals and would
        // hide a difference in the last bits.
        for (const float v : {p.x, p.y, p.z}) log += std::to_string(std::bit_cast<std::uint32_t>(v)) + " ";
    }
    return log;
}

TEST(PhysicsWorldDeterminismTest, SameCallsGiveTheSameSimulation) {
    std::string first, second;
    {
        PhysicsWorld world;
        first = RunMatch(world, 200);
    }
    {
        PhysicsWorld other;  // a world that has lived through other bodies first, and moved
        // Making and destroying a body first, then moving the world, changes its past without
        // changing its contents. The run must not depend on that past or on where the world object
        // lives.
        other.DestroyBody(other.CreateBody(BodyDesc{}));
        PhysicsWorld world = std::move(other);
        second = RunMatch(world, 200);
    }
    EXPECT_EQ(first, second);
    // Two logs without events could be equal too, so these checks make sure the run held real
    // encounters. "exit 2" can match only the feet, ids 20 to 25, as the trigger named first.
    EXPECT_NE(first.find("enter 50-"), std::string::npos) << "the bullet met someone";
    EXPECT_NE(first.find("exit 2"), std::string::npos) << "a foot left a tile";
}

TEST_F(PhysicsWorldTest, UnknownHandlesAreReportedAndNeverReused) {
    Log::SetQuiet(true);
    // The log is shared beyond this test, so earlier lines are dropped before errors are counted.
    Log::Clear();
    const BodyId gone = Body(BodyType::Dynamic, {1.0f, 2.0f, 3.0f});
    const ColliderId collider = world.AddCollider(gone, ColliderDesc::Sphere(1.0f));
    world.DestroyBody(gone);
    EXPECT_FALSE(world.Exists(gone));
    // The collider was never removed itself: destroying its body must take it along.
    EXPECT_FALSE(world.Exists(collider));
    const BodyId next = Body(BodyType::Dynamic, {0.0f, 0.0f, 0.0f});
    EXPECT_NE(next, gone);
    // Reading through a dead handle gives a zero vector, and writing through one must not reach
    // the body made after it.
    EXPECT_EQ(world.Position(gone), glm::vec3(0.0f));
    world.SetPosition(gone, {5.0f, 5.0f, 5.0f});
    EXPECT_EQ(world.Position(next), glm::vec3(0.0f));
    // One line each for Position and SetPosition on the dead handle; the Exists queries count as
    // ordinary questions and log nothing.
    ASSERT_EQ(Log::ErrorLines().size(), 2u);
    EXPECT_NE(Log::ErrorLines()[0].find("no body"), std::string::npos);
    Log::Clear();
    Log::SetQuiet(false);
}

// A pose set just before the step leaves some bounds to the step; every kind of body must still be
// found at its new place by that step's triggers and by casts after it.
class PoseForStepTest : public PhysicsWorldTest, public ::testing::WithParamInterface<BodyType> {};

TEST_P(PoseForStepTest, StepSeesTheNewPlaceOfBodyAndTriggers) {
    const BodyId goal = Body(BodyType::Static, {5.0f, 0.0f, 0.0f});
    Add(goal, ColliderDesc::Box({1.0f, 1.0f, 1.0f}), 91, true);
    // Gravity is off so that the dynamic variant stays in place like the other two while the steps
    // run.
    const BodyId mover = Body(GetParam(), {-5.0f, 0.0f, 0.0f}, false);
    Add(mover, ColliderDesc::Sphere(0.5f), 1, false);
    Add(mover, ColliderDesc::Sphere(0.3f), 2, true);
    Steps(3);
    ASSERT_EQ(Describe(world.TriggerEvents()), "");

    world.SetPoseForStep(mover, {5.0f, 0.0f, 0.0f}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    world.Step(STEP);
    const std::string seen = Describe(world.TriggerEvents());
    // Searched rather than compared whole, since the order of the two enters is not part of what
    // is tested.
    EXPECT_NE(seen.find("enter 91-1 "), std::string::npos) << seen;
    EXPECT_NE(seen.find("enter 91-2(t)"), std::string::npos) << "the moved trigger meets the goal: " << seen;
    // Triggers are left out of the cast, so neither the goal nor the mover's own sensor can answer
    // for its solid sphere.
    const auto hit = world.SphereCast({5.0f, 10.0f, 0.0f}, 0.1f, {0.0f, -1.0f, 0.0f}, 20.0f, ~0u, false);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->userId, 1u);
}

// A body the step moved and that is removed before the next cast leaves nothing behind for the cast.
TEST_F(PhysicsWorldTest, CastAfterRemovingAMovedBodyFindsWhatIsLeft) {
    const BodyId floor = Body(BodyType::Static, {0.0f, -0.5f, 0.0f});
    Add(floor, ColliderDesc::Box({5.0f, 0.5f, 5.0f}), 5, false);
    const BodyId ball = Body(BodyType::Dynamic, {0.0f, 3.0f, 0.0f});
    Add(ball, ColliderDesc::Sphere(0.5f), 6, false);
    // The ball has to be moved by a step before it is destroyed, as that is the state the cast
    // must not trip over.
    Steps(2);
    world.DestroyBody(ball);
    const BodyId other = Body(BodyType::Dynamic, {3.0f, 3.0f, 0.0f});  // may take the removed one's record
    Add(other, ColliderDesc::Sphere(0.5f), 7, false);
    // The ray passes x 0, where the ball was, and misses the new body at x 3 by more than 2 units.
    // Hitting the floor's id 5 therefore rules out a leftover of either.
    const auto hit = world.SphereCast({0.0f, 10.0f, 0.0f}, 0.1f, {0.0f, -1.0f, 0.0f}, 20.0f, ~0u, false);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->userId, 5u);
}

INSTANTIATE_TEST_SUITE_P(Kinds, PoseForStepTest,
                         ::testing::Values(BodyType::Dynamic, BodyType::Kinematic, BodyType::Static));

// A kinematic body with only triggers is kept out of Bullet's world until it gains a solid; it must still
// report the velocity of its moves and become solid the moment a solid collider is added.
TEST_F(PhysicsWorldTest, TriggerOnlyKinematicBodyMovesSensesAndTurnsSolid) {
    const BodyId ball = Body(BodyType::Dynamic, {4.0f, 0.0f, 0.0f}, false);
    Add(ball, ColliderDesc::Sphere(0.5f), 1, false);
    const BodyId shot = Body(BodyType::Kinematic, {0.0f, 0.0f, 0.0f});
    Add(shot, ColliderDesc::Sphere(0.5f), 60, true);
    std::string seen;
    for (int i = 1; i <= 10; ++i) {
        // The overlap begins when the centres are less than 1 apart: 2.8 in the seventh step is
        // still short, 3.2 in the eighth enters. The last move ends at x 4, centred on the ball.
        world.SetPosition(shot, {0.4f * float(i), 0.0f, 0.0f});
        world.Step(STEP);
        seen += Describe(world.TriggerEvents());
    }
    EXPECT_NEAR(world.LinearVelocity(shot).x, 0.4f / STEP, 1e-3f);
    EXPECT_EQ(seen, "enter 60-1 ");
    EXPECT_EQ(world.Position(ball), glm::vec3(4.0f, 0.0f, 0.0f)) << "a trigger pushes nothing";

    // Casts past triggers from y 10 down to about -10, with 0 for no hit, so colliders in this
    // test need ids other than 0.
    const auto down = [&] {
        auto hit = world.SphereCast({4.0f, 10.0f, 0.0f}, 0.1f, {0.0f, -1.0f, 0.0f}, 20.0f, ~0u, false);
        return hit ? hit->userId : 0u;
    };
    // Takes the ball below the cast's reach, leaving just the trigger at x 4, which the cast must
    // pass through.
    world.Teleport(ball, {4.0f, -30.0f, 0.0f}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    world.Step(STEP);
    EXPECT_EQ(down(), 0u);
    // No step runs between adding the solid and casting, nor between removing it and casting
    // again: both changes have to show at once, at the place the body was moved to.
    const ColliderId solid = Add(shot, ColliderDesc::Box({0.5f, 0.5f, 0.5f}), 61, false);
    EXPECT_EQ(down(), 61u);
    world.RemoveCollider(solid);
    EXPECT_EQ(down(), 0u);
}

}  // namespace
}  // namespace eng

// Which step a world takes (the arena's own or Bullet's) follows every change of its bodies and colliders,
// though the answer is kept from step to step.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/physics/PhysicsWorld.h"

namespace eng {
namespace {

// The scene that the whole test changes in place: a kinematic box tile and, above it, a
// rotation-locked character made of two solid spheres. The ids are kept so that later changes can
// reach the character and its head.
struct World {
    PhysicsWorld world;
    BodyId tile, chara;
    ColliderId feet, head;

    World() {
        BodyDesc t;
        t.type = BodyType::Kinematic;
        tile = world.CreateBody(t);
        world.AddCollider(tile, ColliderDesc::Box({1.0f, 0.25f, 1.0f}));
        BodyDesc c;
        // The tile's box reaches up to y = 0.25. The feet sphere has its centre at 0.3 + 0.4 = 0.7
        // and radius 0.4, so its lowest point is at 0.3 and it starts 0.05 clear of the tile.
        c.position = {0.0f, 0.3f, 0.0f};
        c.lockRotation = glm::bvec3(true);
        chara = world.CreateBody(c);
        ColliderDesc sphere = ColliderDesc::Sphere(0.4f);
        sphere.center = {0.0f, 0.4f, 0.0f};
        feet = world.AddCollider(chara, sphere);
        sphere.center = {0.0f, 1.3f, 0.0f};
        head = world.AddCollider(chara, sphere);
    }
};

// Each change is made between steps, and the world's answer must be what the change makes it: a stale
// answer would step the new shapes with the wrong solver.
TEST(OwnStepChoiceTest, FollowsEveryChangeItDependsOn) {
    struct Change {
        std::string what;
        std::function<void(World&)> make;
        bool ownStep;
    };
    // Filled in by one row and used by later ones through the reference captures, so both must
    // outlive the loop, and a row that uses an id must come after the one that creates it.
    ColliderId extra;
    BodyId crate;
    // Rows build on each other: each starts from the world the previous one left, so moving or
    // dropping a row can change the answers expected below it.
    const std::vector<Change> changes = {
        {"two spheres on a box", [](World&) {}, true},
        {"a capsule joins the character",
         [&](World& w) { extra = w.world.AddCollider(w.chara, ColliderDesc::Capsule(0.3f, 1.0f)); }, false},
        {"the capsule switched off", [&](World& w) { w.world.SetColliderEnabled(extra, false); }, true},
        {"the capsule switched on", [&](World& w) { w.world.SetColliderEnabled(extra, true); }, false},
        {"the capsule made a trigger",
         [&](World& w) {
             ColliderDesc d = ColliderDesc::Capsule(0.3f, 1.0f);
             // The capsule stays attached and enabled; being a trigger is enough to bring the own
             // step back.
             d.isTrigger = true;
             w.world.UpdateCollider(extra, d);
         },
         true},
        {"the trigger made a solid box",
         [&](World& w) {
             // A fresh description is not a trigger, so this update changes both the shape and the
             // solidity.
             w.world.UpdateCollider(extra, ColliderDesc::Box({0.2f, 0.2f, 0.2f}));
         },
         false},
        {"the box removed", [&](World& w) { w.world.RemoveCollider(extra); }, true},
        {"the character may turn", [](World& w) { w.world.SetRotationLocks(w.chara, glm::bvec3(false)); },
         false},
        {"locked again", [](World& w) { w.world.SetRotationLocks(w.chara, glm::bvec3(true)); }, true},
        {"a dynamic crate",
         [&](World& w) {
             BodyDesc d;
             d.position = {3.0f, 1.0f, 0.0f};
             // Locked like the character, so a body free to turn cannot be the reason for the
             // general step here.
             d.lockRotation = glm::bvec3(true);
             crate = w.world.CreateBody(d);
             w.world.AddCollider(crate, ColliderDesc::Box({0.5f, 0.5f, 0.5f}));
         },
         false},
        {"the crate made kinematic", [&](World& w) { w.world.SetType(crate, BodyType::Kinematic); }, true},
        {"the crate dynamic again", [&](World& w) { w.world.SetType(crate, BodyType::Dynamic); }, false},
        {"the crate gone", [&](World& w) { w.world.DestroyBody(crate); }, true},
        {"a sphere grown into a capsule",
         [](World& w) { w.world.UpdateCollider(w.head, ColliderDesc::Capsule(0.4f, 1.0f)); }, false},
        {"and back", [](World& w) { w.world.UpdateCollider(w.head, ColliderDesc::Sphere(0.4f)); }, true},
        {"the character gone", [](World& w) { w.world.DestroyBody(w.chara); }, true},
    };
    World w;
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        change.make(w);
        // Asked before any step has run, so the change itself must have renewed the answer.
        EXPECT_EQ(w.world.UsesOwnStep(), change.ownStep);
        for (int i = 0; i < 3; ++i) w.world.Step(0.02f);
        EXPECT_EQ(w.world.UsesOwnStep(), change.ownStep) << "still so after stepping";
    }
    // The last row left the own step in use, so only this call can turn the answer to false.
    w.world.UseGeneralStep(true);
    EXPECT_FALSE(w.world.UsesOwnStep());
}

}  // namespace
}  // namespace eng

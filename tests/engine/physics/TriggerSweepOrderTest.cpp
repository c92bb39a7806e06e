// The trigger pass keeps its sweep list in order along x as triggers pass each other: some move while the
// ones they overtake stay put, forth and back, and the overlaps reported always match the distances.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "support/PhysicsWorldFixture.h"

namespace eng {
namespace {
using namespace physics_test;

TEST_F(PhysicsWorldTest, OverlapsFollowTriggersOvertakingResting) {
    constexpr float RADIUS = 0.3f;
    struct Trigger {
        BodyId body;
        ColliderId collider;
        glm::vec3 at;
    };
    std::vector<Trigger> triggers;
    // A resting row along x, and three movers starting at the row's ends and its middle.
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 at(float(i) * 1.5f, 0.0f, 0.0f);
        const BodyId body = Body(BodyType::Kinematic, at, false);
        triggers.push_back({body, Add(body, ColliderDesc::Sphere(RADIUS), 100 + i, true), at});
    }
    const std::size_t firstMover = triggers.size();
    for (float start : {-1.0f, 5.2f, 11.5f}) {
        const glm::vec3 at(start, 0.1f, 0.0f);
        const BodyId body = Body(BodyType::Kinematic, at, false);
        triggers.push_back({body, Add(body, ColliderDesc::Sphere(RADIUS), 200 + triggers.size(), true), at});
    }
    std::set<std::pair<std::uint32_t, std::uint32_t>> reported;
    for (int step = 0; step < 400; ++step) {
        // Each mover sweeps forth and back at its own pace; the resting row is posed only now and then,
        // to the place it already has.
        for (std::size_t m = firstMover; m < triggers.size(); ++m) {
            Trigger& t = triggers[m];
            const float pace = 0.05f + 0.03f * float(m - firstMover);
            t.at.x += std::sin(float(step) * 0.02f * float(m - firstMover + 1)) > 0 ? pace : -pace;
            world.SetPosition(t.body, t.at);
        }
        if (step % 37 == 0)
            world.SetPosition(triggers[step % firstMover].body, triggers[step % firstMover].at);
        world.Step(STEP);
        for (const TriggerEvent& e : world.TriggerEvents()) {
            const auto pair = std::minmax(e.trigger.value, e.other.value);
            if (e.kind == TriggerEvent::Kind::Enter)
                EXPECT_TRUE(reported.insert(pair).second);
            else
                EXPECT_EQ(reported.erase(pair), 1u);
        }
        std::set<std::pair<std::uint32_t, std::uint32_t>> expected;
        for (std::size_t a = 0; a < triggers.size(); ++a)
            for (std::size_t b = a + 1; b < triggers.size(); ++b)
                if (glm::length(triggers[a].at - triggers[b].at) <= 2.0f * RADIUS)
                    expected.insert(std::minmax(triggers[a].collider.value, triggers[b].collider.value));
        ASSERT_EQ(reported, expected) << "step " << step;
    }
}

}  // namespace
}  // namespace eng

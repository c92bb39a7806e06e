// A camera-shake source: each impulse shakes whichever view the camera brain shows, then dies away.
#pragma once
#include "engine/core/scene/Component.h"
#include "engine/core/scene/Math.h"

namespace eng {

// An impulse displaces the view along its own right, up and forward axes by a wobble of `frequency`
// shakes per second whose size falls from `amplitude` to nothing as (1 - age / duration) ^ decay;
// after `duration` seconds of scaled time it is at rest. Impulses in flight add up. The wobble is a
// fixed pattern, so a shake never draws from the game's random generator.
class ImpulseSource : public Component {
public:
    float amplitude = 0.25f;  // world units at the start of the shake
    float frequency = 15.0f;  // shakes per second
    float duration = 0.5f;    // seconds of scaled time until the view is at rest
    float decay = 2.0f;       // envelope exponent: 1 fades linearly, more fades faster at first
    Vec3 direction{1, 1, 0};  // weight of each view axis (right, up, forward)

    // Starts one impulse now; `force` scales its amplitude.
    void GenerateImpulse(float force = 1.0f);

    // Sum of the impulses in flight at game time `time`, in view axes (zero when all are at rest).
    static Vec3 Displacement(float time);
    static int ActiveCount(float time);
    // Drops every impulse in flight (between tests).
    static void ClearAll();

    std::string TypeName() const override { return "eng::ImpulseSource"; }
};

}  // namespace eng

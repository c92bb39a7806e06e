// The pilot of --bot: plays for the player through the paths a person uses — taps on the title's start
// and the result's next button, and one finger that swipes towards opponents, away from edges and
// sinking tiles, and lifts to fire.
#pragma once
#include "engine/core/scene/Math.h"

namespace app {

class Bot {
public:
    // Once per frame, in the input step, before the touches are turned into phases.
    void Step();

private:
    void PressButtons(double now);
    void Steer(double now);
    void Lift();

    double titleSeenAt_ = -1;
    double resultSeenAt_ = -1;
    bool fingerDown_ = false;
    bool liftedLastFrame_ = false;
    eng::Vec2 finger_{0, 0};
};

}  // namespace app

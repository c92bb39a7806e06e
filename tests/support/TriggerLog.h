// A component that counts the trigger enters and exits its object is told of.
#pragma once

#include "engine/core/scene/Component.h"

namespace testing_support {

struct TriggerLog : eng::Component {
    int enters = 0, exits = 0;
    void OnTriggerEnter(eng::Collider&) override { ++enters; }
    void OnTriggerExit(eng::Collider&) override { ++exits; }
};

}  // namespace testing_support

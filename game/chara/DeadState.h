// The state of a knocked-out character; only a landing message leads out of it.
#pragma once
#include <string>

#include "engine/core/fsm/StateBehaviour.h"

namespace Skirmora {

class DeadState : public eng::StateBehaviour {
public:
    std::string movingState = "Moving";

    void OnTrigger(const std::string& message) override;
};

}  // namespace Skirmora

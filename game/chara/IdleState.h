// The state a character waits in until the match starts.
#pragma once
#include <string>

#include "engine/core/fsm/StateBehaviour.h"

namespace Skirmora {

class IdleState : public eng::StateBehaviour {
public:
    std::string movingState = "Moving";

    void OnTrigger(const std::string& message) override;
};

}  // namespace Skirmora

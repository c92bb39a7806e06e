// Idle leaves only for Moving, when the match starts.
#include "chara/IdleState.h"

namespace Skirmora {

void IdleState::OnTrigger(const std::string& message) {
    if (message == "Moving") Transition(movingState);
}

}  // namespace Skirmora

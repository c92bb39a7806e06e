// Dead ignores hits and attacks; "Moving" (a landing) leaves it.
#include "chara/DeadState.h"

namespace Skirmora {

void DeadState::OnTrigger(const std::string& message) {
    if (message == "Moving") Transition(movingState);
}

}  // namespace Skirmora

// Moving: a bullet on entry; attacks, hits and death lead out.
#include "chara/MovingState.h"

#include "chara/CharaControllerBase.h"
#include "engine/core/fsm/StateMachine.h"
#include "engine/core/scene/GameObject.h"

namespace Skirmora {

void MovingState::OnWake() { controller = gameObject().GetComponent<CharaControllerBase>(); }

void MovingState::OnBegin() {
    if (controller) controller->GenerateBullet();
}

void MovingState::OnTrigger(const std::string& message) {
    if (message == "Attacking")
        Transition(attackingState);
    else if (message == "Damaged") {
        // A hit that lands before an asked-for attack has begun takes its place: the attack's bullet has
        // just been cancelled by the hit, so the attack would fire nothing and hide the knock-back.
        if (!Transition(damagedState)) machine().ReplacePendingTransition(attackingState, damagedState);
    } else if (message == "Dead") {
        // Death overtakes whatever was asked for before it took effect (an attack, a landing): the
        // character is out either way.
        if (!Transition(deadState))
            machine().ReplacePendingTransition(machine().PendingStateName(), deadState);
    }
}

}  // namespace Skirmora

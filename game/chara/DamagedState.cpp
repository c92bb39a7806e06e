// Damaged: after the stiffness the character may be steered again, still in this state.
#include "chara/DamagedState.h"

#include "chara/CharaControllerBase.h"
#include "engine/core/base/Time.h"
#include "engine/core/fsm/StateMachine.h"
#include "engine/core/scene/GameObject.h"
#include "match/Define.h"

namespace Skirmora {

void DamagedState::OnWake() { controller = gameObject().GetComponent<CharaControllerBase>(); }

void DamagedState::OnBegin() { timer = 0.0f; }

void DamagedState::OnUpdate() {
    timer += eng::Time::deltaTime();
    if (timer > Define::DAMAGED_STIFF_DURATION && controller) controller->SetMovableWhenDamaged();
}

void DamagedState::OnTrigger(const std::string& message) {
    if (message == "Moving")
        Transition(movingState);
    else if (message == "Dead") {
        // Death overtakes whatever was asked for before it took effect (an attack, a landing): the
        // character is out either way.
        if (!Transition(deadState))
            machine().ReplacePendingTransition(machine().PendingStateName(), deadState);
    }
}

}  // namespace Skirmora

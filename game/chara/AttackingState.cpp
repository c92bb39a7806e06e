// Attacking: fire on entry, back to Moving once the timer runs out, unless hit or killed first.
#include "chara/AttackingState.h"

#include "chara/CharaControllerBase.h"
#include "engine/core/base/Time.h"
#include "engine/core/base/Trace.h"
#include "engine/core/fsm/StateMachine.h"
#include "engine/core/scene/GameObject.h"

namespace Skirmora {

void AttackingState::OnWake() { controller = gameObject().GetComponent<CharaControllerBase>(); }

void AttackingState::OnBegin() {
    const bool fires = controller && controller->IsBulletValid();
    if (eng::Trace::Enabled() && controller)
        eng::Trace::Emit("attacking", eng::Json{{"id", controller->CharaId()}, {"fires", fires}});
    if (controller) controller->ShootBullet();
    timer = ATTACK_DURATION;
}

void AttackingState::OnEnd() {
    if (eng::Trace::Enabled() && controller)
        eng::Trace::Emit("attacking_end", eng::Json{{"id", controller->CharaId()}});
}

void AttackingState::OnUpdate() {
    timer -= eng::Time::deltaTime();
    if (timer < 0) Transition(movingState);
}

void AttackingState::OnTrigger(const std::string& message) {
    if (message == "Damaged") {
        // A hit right as the attack ends still counts: it overtakes the return to Moving.
        if (!Transition(damagedState)) machine().ReplacePendingTransition(movingState, damagedState);
    } else if (message == "Dead") {
        // Death overtakes whatever was asked for before it took effect (an attack, a landing): the
        // character is out either way.
        if (!Transition(deadState))
            machine().ReplacePendingTransition(machine().PendingStateName(), deadState);
    }
}

}  // namespace Skirmora

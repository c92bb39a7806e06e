// Attacking: fire on entry, back to Moving once the timer runs out, unless hit or killed first.
#include "chara/AttackingState.h"

#include "chara/CharaControllerBase.h"
#include "engine/core/base/Time.h"
#include "engine/core/scene/GameObject.h"

namespace Skirmora {

void AttackingState::OnWake() { controller = gameObject().GetComponent<CharaControllerBase>(); }

void AttackingState::OnBegin() {
    if (controller) controller->ShootBullet();
    timer = ATTACK_DURATION;
}

void AttackingState::OnUpdate() {
    timer -= eng::Time::deltaTime();
    if (timer < 0) Transition(movingState);
}

void AttackingState::OnTrigger(const std::string& message) {
    if (message == "Damaged")
        Transition(damagedState);
    else if (message == "Dead")
        Transition(deadState);
}

}  // namespace Skirmora

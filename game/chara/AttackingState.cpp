// Attacking: fire on entry, back to Moving once the timer runs out, unless hit or killed first.
#include "chara/AttackingState.h"

#include "chara/CharaControllerBase.h"
#include "engine/core/base/Time.h"
#include "engine/core/base/Trace.h"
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
    if (message == "Damaged")
        Transition(damagedState);
    else if (message == "Dead")
        Transition(deadState);
}

}  // namespace Skirmora

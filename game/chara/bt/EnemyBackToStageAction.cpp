// The return point is found once per entry, on the first update in which the enemy is past the edge.
#include "chara/bt/EnemyBackToStageAction.h"

namespace Skirmora {

void EnemyBackToStageAction::OnStart() {
    EnemyActionBase::OnStart();
    isBackToStagePosSet = false;
}

eng::NodeStatus EnemyBackToStageAction::OnExecute() {
    EnemyController* enemy = Controller();
    // Still stiff from the hit, or still over the field: nothing to steer back to yet.
    if (!enemy || !enemy->IsMovableWhenDamaged() || enemy->IsAboveGround()) return eng::NodeStatus::Running;
    if (!isBackToStagePosSet) {
        enemy->SetBackToStagePos();
        isBackToStagePosSet = true;
    }
    enemy->MoveToStagePos();
    return eng::NodeStatus::Running;
}

}  // namespace Skirmora

// Until the search stores a new point the enemy keeps walking towards the old one.
#include "chara/bt/EnemyRandomWalkAction.h"

namespace Skirmora {

void EnemyRandomWalkAction::OnStart() {
    EnemyActionBase::OnStart();
    // The search may take several frames; the walk does not wait for it.
    if (EnemyController* enemy = Controller()) enemy->StartRandomMovePosSearch();
}

eng::NodeStatus EnemyRandomWalkAction::OnExecute() {
    EnemyController* enemy = Controller();
    if (!enemy) return eng::NodeStatus::Failure;
    enemy->MoveToRandomMovePos();
    return enemy->IsCloseToRandomPos() ? eng::NodeStatus::Success : eng::NodeStatus::Running;
}

}  // namespace Skirmora

// A chase is one step per tree update, so the tree re-decides after every step.
#include "chara/bt/EnemyChaseCharaAction.h"

namespace Skirmora {

eng::NodeStatus EnemyChaseCharaAction::OnExecute() {
    if (EnemyController* enemy = Controller()) enemy->ChaseTargetChara();
    return eng::NodeStatus::Success;
}

}  // namespace Skirmora

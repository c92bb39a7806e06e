// The controller taken once on wake; the branch reported on every entry (only changes reach the trace).
#include "chara/bt/EnemyActionBase.h"

namespace Skirmora {

void EnemyActionBase::OnWake() { enemyController = GetComponent<EnemyController>(); }

void EnemyActionBase::OnStart() {
    if (EnemyController* enemy = Controller()) enemy->ReportBranch(Name());
}

}  // namespace Skirmora

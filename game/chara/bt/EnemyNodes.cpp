// One registration per node class; only the state condition takes a parameter.
#include "chara/bt/EnemyNodes.h"

#include "chara/bt/EnemyAttackedAction.h"
#include "chara/bt/EnemyBackToStageAction.h"
#include "chara/bt/EnemyChaseCharaAction.h"
#include "chara/bt/EnemyDeadAction.h"
#include "chara/bt/EnemyDeadDecorator.h"
#include "chara/bt/EnemyDetectCharaDecorator.h"
#include "chara/bt/EnemyIdleAction.h"
#include "chara/bt/EnemyRandomWalkAction.h"
#include "chara/bt/EnemyStateDecorator.h"
#include "engine/core/ai/BehaviourNodeRegistry.h"

namespace Skirmora {

// Each string is the name a tree file must use, independent of the C++ type beside it, so renaming
// a class means keeping its string or changing the trees too. A new node class needs its own
// include and line here. The two base classes are left out because they only supply the controller
// lookup and defaults.
void EnemyNodes::Register() {
    using eng::BehaviourNodeRegistry;
    BehaviourNodeRegistry::Register<EnemyIdleAction>("EnemyIdleAction");
    BehaviourNodeRegistry::Register<EnemyChaseCharaAction>("EnemyChaseCharaAction");
    BehaviourNodeRegistry::Register<EnemyRandomWalkAction>("EnemyRandomWalkAction");
    BehaviourNodeRegistry::Register<EnemyBackToStageAction>("EnemyBackToStageAction");
    BehaviourNodeRegistry::Register<EnemyAttackedAction>("EnemyAttackedAction");
    BehaviourNodeRegistry::Register<EnemyDeadAction>("EnemyDeadAction");
    BehaviourNodeRegistry::Register<EnemyDeadDecorator>("EnemyDeadDecorator");
    BehaviourNodeRegistry::Register<EnemyDetectCharaDecorator>("EnemyDetectCharaDecorator");
    // The name declared here is the same constant CanExecute passes to FindParameter, so
    // declaration and lookup cannot drift apart.
    BehaviourNodeRegistry::Register<EnemyStateDecorator>("EnemyStateDecorator",
                                                         {EnemyStateDecorator::STATE_NAME});
}

}  // namespace Skirmora

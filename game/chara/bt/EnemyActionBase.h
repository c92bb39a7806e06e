// Base of the computer characters' tree actions: finds the enemy's controller and reports entered branches.
#pragma once
#include "chara/EnemyController.h"
#include "engine/core/ai/ActionNode.h"

namespace Skirmora {

class EnemyActionBase : public eng::ActionNode {
public:
    void OnWake() override;
    // Derived actions call this first: the node's authored name is the branch the trace reports.
    void OnStart() override;

protected:
    // The controller on the tree's object, or nullptr when the object has none.
    EnemyController* Controller() const { return enemyController.get(); }

    eng::Ref<EnemyController> enemyController;
};

}  // namespace Skirmora

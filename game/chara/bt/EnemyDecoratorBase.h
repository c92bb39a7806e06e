// Base of the computer characters' tree conditions: finds the enemy's controller; the condition holds.
#pragma once
#include "chara/EnemyController.h"
#include "engine/core/ai/DecoratorNode.h"

namespace Skirmora {

class EnemyDecoratorBase : public eng::DecoratorNode {
public:
    void OnWake() override { enemyController = GetComponent<EnemyController>(); }
    bool CanExecute() override { return true; }

protected:
    // The controller on the tree's object, or nullptr when the object has none.
    EnemyController* Controller() const { return enemyController.get(); }

    eng::Ref<EnemyController> enemyController;
};

}  // namespace Skirmora

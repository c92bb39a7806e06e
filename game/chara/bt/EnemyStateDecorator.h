// True while the match is on and the enemy's action state is the node's "stateName".
#pragma once
#include "chara/bt/EnemyDecoratorBase.h"

namespace Skirmora {

class EnemyStateDecorator : public EnemyDecoratorBase {
public:
    // The text parameter tree files give this node (a literal or a binding to a tree variable).
    static constexpr const char* STATE_NAME = "stateName";

    bool CanExecute() override {
        EnemyController* enemy = Controller();
        return enemy && MainGameModel::Instance()->IsInGameState() && enemy->IsState(Parameter(STATE_NAME));
    }
};

}  // namespace Skirmora

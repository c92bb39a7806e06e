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
        if (!enemy || !MainGameModel::Instance()->IsInGameState()) return false;
        // Asked every update by every enemy's selector: the parameter's entry is looked up once.
        if (!stateNameFound) {
            stateName = FindParameter(STATE_NAME);
            stateNameFound = true;
        }
        return enemy->IsState(ParameterValue(stateName));
    }

private:
    const eng::NodeParameter* stateName = nullptr;
    bool stateNameFound = false;
};

}  // namespace Skirmora

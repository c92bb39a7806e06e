// True once the enemy's match record says it is out (false while there is no record).
#pragma once
#include "chara/bt/EnemyDecoratorBase.h"

namespace Skirmora {

class EnemyDeadDecorator : public EnemyDecoratorBase {
public:
    bool CanExecute() override {
        EnemyController* enemy = Controller();
        const InGameCharaData* data = enemy ? enemy->InGameCharaRecord() : nullptr;
        return data && !data->IsAlive();
    }
};

}  // namespace Skirmora

// True while a character is in the detection area and the held bullet is charged above 1.0.
#pragma once
#include "chara/bt/EnemyDecoratorBase.h"

namespace Skirmora {

class EnemyDetectCharaDecorator : public EnemyDecoratorBase {
public:
    bool CanExecute() override {
        EnemyController* enemy = Controller();
        return enemy && enemy->DetectingCount() > 0 && enemy->IsBulletEnoughPower();
    }
};

}  // namespace Skirmora

// Walks to a random point with ground under it, searching for a new point each time it is entered.
#pragma once
#include "chara/bt/EnemyActionBase.h"

namespace Skirmora {

class EnemyRandomWalkAction : public EnemyActionBase {
public:
    void OnStart() override;
    eng::NodeStatus OnExecute() override;
};

}  // namespace Skirmora

// Holds a dead enemy's tree in a branch that does nothing: never finishes by itself.
#pragma once
#include "chara/bt/EnemyActionBase.h"

namespace Skirmora {

class EnemyDeadAction : public EnemyActionBase {
public:
    eng::NodeStatus OnExecute() override { return eng::NodeStatus::Running; }
};

}  // namespace Skirmora

// The do-nothing leaf: succeeds at once, so a tree always has something to end its update with.
#pragma once
#include "chara/bt/EnemyActionBase.h"

namespace Skirmora {

class EnemyIdleAction : public EnemyActionBase {
public:
    eng::NodeStatus OnExecute() override { return eng::NodeStatus::Success; }
};

}  // namespace Skirmora

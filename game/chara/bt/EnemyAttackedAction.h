// Holds the tree in its branch while the enemy attacks (or is stunned): never finishes by itself.
#pragma once
#include "chara/bt/EnemyActionBase.h"

namespace Skirmora {

class EnemyAttackedAction : public EnemyActionBase {
public:
    eng::NodeStatus OnExecute() override { return eng::NodeStatus::Running; }
};

}  // namespace Skirmora

// One step towards the first target, attacking when close; a tree runs it only while a target is listed.
#pragma once
#include "chara/bt/EnemyActionBase.h"

namespace Skirmora {

class EnemyChaseCharaAction : public EnemyActionBase {
public:
    eng::NodeStatus OnExecute() override;
};

}  // namespace Skirmora

// Steers a knocked-off enemy back towards ground once it may move again; never finishes by itself.
#pragma once
#include "chara/bt/EnemyActionBase.h"

namespace Skirmora {

class EnemyBackToStageAction : public EnemyActionBase {
public:
    void OnStart() override;
    eng::NodeStatus OnExecute() override;

    bool IsBackToStagePosSet() const { return isBackToStagePosSet; }

private:
    bool isBackToStagePosSet = false;
};

}  // namespace Skirmora

// Controller of the "MainGame" scene: one load is one match.
#pragma once
#include "match/SceneBase.h"

namespace Skirmora {

class MainGameScene : public SceneBase {
public:
    ::Skirmora::SceneType SceneType() const override { return ::Skirmora::SceneType::MainGame; }

    static void BuildScene();
};

}  // namespace Skirmora

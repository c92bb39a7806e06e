// Controller of the "MainGame" scene: one load is one match, from the title screen to the result.
#pragma once
#include "engine/core/scene/Camera.h"
#include "scenes/SceneBase.h"

namespace Skirmora {

class CameraManager;
class FieldManager;
class PlayerManager;
class EnemyManager;

class MainGameScene : public SceneBase {
public:
    eng::Ref<eng::Camera> mainCamera;
    eng::Ref<CameraManager> cameraManager;
    eng::Ref<FieldManager> fieldManager;
    eng::Ref<PlayerManager> playerManager;
    eng::Ref<EnemyManager> enemyManager;

    // Off, the match is built without camera rig, field and characters and runs on the roster the model
    // is given (tests of the match flow register characters in the model directly).
    static inline bool arenaEnabled = true;

    ::Skirmora::SceneType SceneType() const override { return ::Skirmora::SceneType::MainGame; }

    static void BuildScene();

    // Why the match ended, as the trace names it: "player_dead", "time_up", "one_left", "none_left".
    static const char* EndReason();

protected:
    eng::Task<> LoadResources() override;
    void OnShowAnimationCompleted() override;

private:
    eng::Task<> StartMatch();
    void StartInGame();
    // The title's character button: the list opens; a changed choice is applied, saved and rebuilt.
    void OpenCharaSelect();
    void EndGame();
};

}  // namespace Skirmora

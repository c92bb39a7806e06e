// Scene builders and templates of the game.
#include "GameSetup.h"

#include "engine/core/scene/SceneManager.h"
#include "match/BootScene.h"
#include "match/MainGameScene.h"
#include "match/TransitionManager.h"

namespace Skirmora {

void GameSetup::Register() {
    eng::SceneManager::RegisterScene("Boot", [](eng::Scene&) { BootScene::BuildScene(); });
    eng::SceneManager::RegisterScene("MainGame", [](eng::Scene&) { MainGameScene::BuildScene(); });
    CommonLibrary::TransitionManager::RegisterTemplate();
}

}  // namespace Skirmora

// Scene builders and templates of the game.
#include "GameSetup.h"

#include "chara/EnemyManager.h"
#include "engine/core/scene/Resources.h"
#include "engine/core/scene/SceneManager.h"
#include "match/BootScene.h"
#include "match/MainGameScene.h"
#include "match/MainGameUiScene.h"
#include "match/TransitionManager.h"
#include "resource/ContentKinds.h"
#include "sound/SoundEffectManager.h"
#include "ui/BeatedCharaUi.h"
#include "ui/CharaNameUi.h"
#include "ui/ResultRankListElement.h"

namespace Skirmora {

void GameSetup::Register() {
    ContentKinds::Register();
    EnemyManager::RegisterContent();
    eng::SceneManager::RegisterScene("Boot", [](eng::Scene&) { BootScene::BuildScene(); });
    eng::SceneManager::RegisterScene("MainGame", [](eng::Scene&) { MainGameScene::BuildScene(); });
    eng::SceneManager::RegisterScene("MainGameUi", [](eng::Scene&) { MainGameUiScene::BuildScene(); });
    CommonLibrary::TransitionManager::RegisterTemplate();
    CommonLibrary::SoundEffectManager::RegisterTemplate();
    eng::Resources::RegisterTemplate("CharaNameUi",
                                     [](eng::Transform* p) { return CharaNameUi::BuildTemplate(p); });
    eng::Resources::RegisterTemplate("BeatedCharaUi",
                                     [](eng::Transform* p) { return BeatedCharaUi::BuildTemplate(p); });
    eng::Resources::RegisterTemplate(
        "ResultRankListElement", [](eng::Transform* p) { return ResultRankListElement::BuildTemplate(p); });
}

}  // namespace Skirmora

// Scene builders and templates of the game.
#include "GameSetup.h"

#include "arena/FieldTemplates.h"
#include "chara/BulletTemplates.h"
#include "chara/EnemyManager.h"
#include "chara/ModelTemplates.h"
#include "debug/DebugOptions.h"
#include "engine/core/ai/BehaviourTree.h"
#include "engine/core/scene/Resources.h"
#include "engine/core/scene/SceneManager.h"
#include "scenes/BootScene.h"
#include "scenes/MainGameScene.h"
#include "scenes/MainGameUiDebugOptions.h"
#include "scenes/MainGameUiScene.h"
#include "scenes/SequenceManager.h"
#include "scenes/TransitionManager.h"
#include "ui/BeatedCharaUi.h"
#include "ui/CharaNameUi.h"
#include "ui/ResultRankListElement.h"

namespace Skirmora {

void GameSetup::RegisterContentKinds() {
    ModelTemplates::Register();
    BulletTemplates::Register();
    FieldTemplates::Register();
    eng::BehaviourTree::RegisterAssetKind();
}

void GameSetup::Register() {
    RegisterContentKinds();
    EnemyManager::RegisterContent();
    eng::SceneManager::RegisterScene("Boot", [](eng::Scene&) { BootScene::BuildScene(); });
    eng::SceneManager::RegisterScene("MainGame", [](eng::Scene&) { MainGameScene::BuildScene(); });
    eng::SceneManager::RegisterScene("MainGameUi", [](eng::Scene&) { MainGameUiScene::BuildScene(); });
    CommonLibrary::TransitionManager::RegisterTemplate();
    eng::Resources::RegisterTemplate("CharaNameUi",
                                     [](eng::Transform* p) { return CharaNameUi::BuildTemplate(p); });
    eng::Resources::RegisterTemplate("BeatedCharaUi",
                                     [](eng::Transform* p) { return BeatedCharaUi::BuildTemplate(p); });
    eng::Resources::RegisterTemplate(
        "ResultRankListElement", [](eng::Transform* p) { return ResultRankListElement::BuildTemplate(p); });
    RegisterDebugOptions();
}

void GameSetup::RegisterDebugOptions() {
    DebugOptions::reloadMainGame = [] {
        SequenceManager::Instance()->ChangeScene(SceneType::MainGame).Forget();
    };
    eng::SceneManager::RunAfterFirstSceneLoad("DebugOptions", [] {
        DebugOptions::RegisterAfterSceneLoad();
        MainGameUiDebugOptions::Register();
    });
}

}  // namespace Skirmora

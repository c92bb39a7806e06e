// Scene builders and templates of the game.
#include "GameSetup.h"

#include "arena/FieldTemplates.h"
#include "chara/BulletTemplates.h"
#include "chara/EnemyManager.h"
#include "chara/ModelTemplates.h"
#include "common/TapEffectManager.h"
#include "debug/DebugOptions.h"
#include "debug/TapEffectDebugOptions.h"
#include "engine/core/ai/BehaviourTree.h"
#include "engine/core/scene/Resources.h"
#include "engine/core/scene/SceneManager.h"
#include "master/LocalizationConfig.h"
#include "scenes/BootScene.h"
#include "scenes/MainGameScene.h"
#include "scenes/MainGameUiDebugOptions.h"
#include "scenes/MainGameUiScene.h"
#include "scenes/SequenceManager.h"
#include "scenes/TransitionManager.h"
#include "services/ATTManager.h"
#include "services/AdManager.h"
#include "services/ViralBanner.h"
#include "sound/SoundEffectManager.h"
#include "sound/SoundFiles.h"
#include "ui/BeatedCharaUi.h"
#include "ui/CharaNameUi.h"
#include "ui/PopupManager.h"
#include "ui/ResultRankListElement.h"

namespace Skirmora {

// Each class registers its own kind, so a new kind needs a call here.
// EnemyManager::RegisterContent is called from Register instead, so a caller using this method
// alone does not get it.
void GameSetup::RegisterContentKinds() {
    ModelTemplates::Register();
    BulletTemplates::Register();
    FieldTemplates::Register();
    eng::BehaviourTree::RegisterAssetKind();
    CommonLibrary::SoundFiles::Register();
}

void GameSetup::Register() {
    RegisterContentKinds();
    EnemyManager::RegisterContent();
    // The name is the key a scene is opened by, and "Boot" must stay equal to what FirstScene
    // returns. The builders ignore the scene they are handed.
    eng::SceneManager::RegisterScene("Boot", [](eng::Scene&) { BootScene::BuildScene(); });
    eng::SceneManager::RegisterScene("MainGame", [](eng::Scene&) { MainGameScene::BuildScene(); });
    eng::SceneManager::RegisterScene("MainGameUi", [](eng::Scene&) { MainGameUiScene::BuildScene(); });
    CommonLibrary::TransitionManager::RegisterTemplate();
    CommonLibrary::SoundEffectManager::RegisterTemplate();
    CommonLibrary::TapEffectManager::RegisterTemplate();
    ViralBanner::RegisterAssets();
    CommonLibrary::LocalizationConfig::RegisterAsset();
    // The key is the name the template is registered under; the lambda passes the parent on and
    // returns what BuildTemplate made.
    eng::Resources::RegisterTemplate("CharaNameUi",
                                     [](eng::Transform* p) { return CharaNameUi::BuildTemplate(p); });
    eng::Resources::RegisterTemplate("BeatedCharaUi",
                                     [](eng::Transform* p) { return BeatedCharaUi::BuildTemplate(p); });
    eng::Resources::RegisterTemplate(
        "ResultRankListElement", [](eng::Transform* p) { return ResultRankListElement::BuildTemplate(p); });
    PopupManager::RegisterTemplates();
    AdManager::RegisterTemplate();
    CommonLibrary::ATTManager::RegisterTemplate();
    RegisterDebugOptions();
}

void GameSetup::RegisterDebugOptions() {
    // Set at once, unlike the options below. The SequenceManager instance is looked up when the
    // option is used, so it need not exist yet at registration. Forget drops the result of
    // ChangeScene, so the caller does not wait for the scene change.
    DebugOptions::reloadMainGame = [] {
        SequenceManager::Instance()->ChangeScene(SceneType::MainGame).Forget();
    };
    // Only the callback is handed over here; the three registrations run later, in this order,
    // when the first scene has loaded.
    eng::SceneManager::RunAfterFirstSceneLoad("DebugOptions", [] {
        DebugOptions::RegisterAfterSceneLoad();
        MainGameUiDebugOptions::Register();
        TapEffectDebugOptions::Register();
    });
}

}  // namespace Skirmora

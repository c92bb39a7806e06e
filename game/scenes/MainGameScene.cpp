// The match scene: builds the match, starts it from the title, runs the clock and hands over to the result.
#include "scenes/MainGameScene.h"

#include <map>
#include <memory>

#include "arena/CameraManager.h"
#include "arena/FieldController.h"
#include "arena/FieldManager.h"
#include "chara/EnemyManager.h"
#include "chara/GetDamagedMessageBrokerData.h"
#include "chara/PlayerManager.h"
#include "common/ReactiveHelpers.h"
#include "data/GameManager.h"
#include "engine/core/async/Await.h"
#include "engine/core/audio/AudioListener.h"
#include "engine/core/base/Trace.h"
#include "engine/core/rx/MessageBroker.h"
#include "engine/core/scene/GameObject.h"
#include "engine/core/scene/SceneManager.h"
#include "master/MasterDataHolder.h"
#include "match/Define.h"
#include "match/MainGameModel.h"
#include "scenes/MainGameUiScene.h"
#include "scenes/SequenceManager.h"
#include "services/AdManager.h"
#include "services/ReviewManager.h"
#include "ui/CharaSelectPopup.h"
#include "ui/InGameUi.h"
#include "ui/PopupManager.h"
#include "ui/ResultUi.h"
#include "ui/ReviewRequestPopup.h"
#include "ui/TitleUi.h"

namespace Skirmora {
using namespace eng;

namespace {
// Carries one match from loading to its result and on to the next. LoadResources brings in the UI
// scene, the model and the arena, then listens for the title's buttons; StartMatch runs the
// opening cue, whose callback enters StartInGame. That method starts the battle and sets up
// per-frame watches on the shared MainGameModel, and these lead to EndGame. The result screen's
// callback loads the same scene again, so a new match starts with a new controller. Roster lists
// the model's characters for the match_start trace.
Json Roster(const MainGameModel& model) {
    Json rows = Json::array();
    for (const auto& d : model.CharaList())
        rows.push_back(Json{{"id", d->Id()}, {"name", d->CharaName()}, {"player", d->IsPlayer()}});
    return rows;
}
}  // namespace

Task<> MainGameScene::LoadResources() {
    // The UI scene must be loaded first, because its instance is used without a null check just
    // below and throughout the match.
    co_await SceneManager::LoadSceneAsync("MainGameUi", LoadSceneMode::Additive);
    MainGameUiScene* ui = MainGameUiScene::Instance();
    ui->Initialize(mainCamera.get());
    MainGameModel::Instance()->Initialize();
    if (arenaEnabled) {
        cameraManager->Initialize();
        // The field is awaited before the characters, since the player manager is handed the field
        // manager and the enemies its controller.
        co_await fieldManager->Initialize();
        co_await playerManager->Initialize(fieldManager.get());
        co_await enemyManager->Initialize(fieldManager->FieldController());
    }

    // Handlers capture this Ref rather than a raw pointer, so one that runs after the scene is
    // destroyed finds it empty and does nothing.
    Ref<MainGameScene> self(this);
    AddTo(ui->TitleUi()->OnCharaSelectButtonClickAsObservable().Subscribe([self](const Unit&) {
        Trace::Emit("ui", Json{{"screen", "Title"}, {"action", "chara_select_pressed"}});
        // The press is traced in any state, but the list opens only on the title, so the character
        // cannot be swapped from here once a match is starting.
        if (MainGameScene* s = self.get(); s && MainGameModel::Instance()->IsTitleState())
            s->OpenCharaSelect();
    }),
          *this);
    AddTo(ui->TitleUi()->OnStartButtonClickAsObservable().Subscribe([self](const Unit&) {
        MainGameScene* s = self.get();
        // Only the title starts a match; a late press while the cue runs changes nothing.
        if (!s || !MainGameModel::Instance()->IsTitleState()) return;
        s->StartMatch().Forget();
    }),
          *this);
    // A hit by or on the player shakes the view.
    AddTo(MessageBroker::Default().Receive<GetDamagedMessageBrokerData>().Subscribe(
              [self](const GetDamagedMessageBrokerData& d) {
                  // Hits between two other characters are ignored. With the arena off there is no
                  // camera manager, hence the second check.
                  MainGameScene* s = self.get();
                  if (s && (d.IsAttackerPlayer() || d.IsDamagedPlayer()))
                      if (CameraManager* camera = s->cameraManager.get()) camera->GenerateImpulse();
              }),
          *this);
}

void MainGameScene::OnShowAnimationCompleted() {
    CommonLibrary::GameManager* manager = CommonLibrary::GameManager::Instance();
    CommonLibrary::PlayerInfo& info = manager->PlayerInfo();
    // The offer needs both conditions: a request is due, and none has been shown to this player
    // before.
    if (!info.IsReviewRequestRequired() || info.IsReviewRequestShown()) return;
    PopupManager* popups = PopupManager::Instance();
    ReviewRequestPopup* popup = popups ? popups->ReviewRequestPopup() : nullptr;
    if (!popup) return;
    Ref<ReviewRequestPopup> ref(popup);
    // Tied to the popup, not the scene, so the handler ends with the button it listens to.
    AddTo(popup->OnOkButtonClickAsObservable().Subscribe([ref](const Unit&) {
        Trace::Emit("review_requested");
        QuillonGame::ReviewManager::Instance()->ShowRequestReview();
        if (ReviewRequestPopup* p = ref.get()) p->Hide();
    }),
          *popup);
    // One offer per player, whatever the answer: marked and saved as soon as it is shown.
    info.SetReviewRequestShown();
    manager->SaveData();
}

void MainGameScene::OpenCharaSelect() {
    PopupManager* popups = PopupManager::Instance();
    CharaSelectPopup* popup = popups ? popups->CharaSelectPopup() : nullptr;
    if (!popup) return;
    Ref<MainGameScene> self(this);
    Ref<CharaSelectPopup> ref(popup);
    popup->SetUp(CommonLibrary::GameManager::Instance()->PlayerInfo().CurrentCharaId(),
                 [self, ref](bool isCharaChanged) {
                     MainGameScene* s = self.get();
                     CharaSelectPopup* p = ref.get();
                     // Closing the list without a change leaves the saved choice and the current
                     // character untouched. The popup is checked too, because the new id is read
                     // from it.
                     if (!isCharaChanged || !s || !p) return;
                     CommonLibrary::GameManager* manager = CommonLibrary::GameManager::Instance();
                     manager->PlayerInfo().SetCurrentCharaId(p->TempSelectCharaId());
                     Trace::Emit("chara_selected", Json{{"id", p->TempSelectCharaId()}});
                     manager->SaveData();
                     // The player's character is rebuilt in place, not awaited.
                     if (PlayerManager* player = s->playerManager.get()) player->InitializePlayer().Forget();
                 });
}

Task<> MainGameScene::StartMatch() {
    auto token = gameObject().GetCancellationTokenOnDestroy();
    // Leaving the title state comes before the wait: a second press of start during that frame
    // then fails the title check, and the UI's state watch can switch to the in-game group.
    MainGameModel::Instance()->SetGameState(MainGameModel::GameState::ReadyToStart);
    // One frame so that the HUD group is active before its cue starts.
    co_await NextFrame(token);
    Ref<MainGameScene> self(this);
    // The match proper begins only when the HUD calls back; until then the state stays
    // ReadyToStart and the clock does not run.
    MainGameUiScene::Instance()->InGameUi()->Initialize([self] {
        if (MainGameScene* s = self.get()) s->StartInGame();
    });
}

void MainGameScene::StartInGame() {
    MainGameModel& model = *MainGameModel::Instance();
    model.SetGameState(MainGameModel::GameState::InGame);
    CommonLibrary::GameManager* manager = CommonLibrary::GameManager::Instance();
    // The name is read when the cue calls back, then saved before the model receives it for this
    // match.
    const std::string name = MainGameUiScene::Instance()->TitleUi()->NameInputFieldText();
    manager->PlayerInfo().SetPlayerName(name);
    manager->SaveData();
    model.StartGame(name);
    Trace::Emit("match_start", Json{{"roster", Roster(model)}});
    if (arenaEnabled) {
        // The field starts before the characters do. The managers exist only with the arena
        // enabled, which is why the whole block is conditional.
        if (FieldController* field = fieldManager->FieldController()) field->StartBattle();
        playerManager->StartBattle();
        enemyManager->StartBattle();
    }

    Ref<MainGameScene> self(this);
    // This subscription lasts as long as the scene, so the state check is what stops the clock
    // once the result is reached.
    AddTo(EveryUpdate().Subscribe([](const Unit&) {
        if (MainGameModel::Instance()->IsInGameState()) MainGameModel::Instance()->CountDownTimer();
    }),
          *this);
    AddTo(ObserveEveryValueChanged([] {
              return MainGameModel::Instance()->IsMoreThanContinueRestTime();
          }).Subscribe([](const bool& more) {
        // The watch can report true as well as false; only a change to false, when the rest time
        // is no longer above the limit, plays the warning.
        if (more) return;
        Trace::Emit("ui", Json{{"screen", "InGame"}, {"action", "rest_time"}});
        MainGameUiScene::Instance()->InGameUi()->PlayTimeRestTimeAnimation();
    }),
          *this);
    // Two watches lead to EndGame, one for the player's death and one for the general end of the
    // game. Both can fire for the same event, and the state check in EndGame lets just the first
    // through.
    AddTo(ObserveEveryValueChanged([] {
              return MainGameModel::Instance()->IsPlayerAlive();
          }).Subscribe([self](const bool& alive) {
        if (MainGameScene* s = self.get(); s && !alive) s->EndGame();
    }),
          *this);
    AddTo(ObserveEveryValueChanged([] {
              return MainGameModel::Instance()->IsGameEnd();
          }).Subscribe([self](const bool& end) {
        if (MainGameScene* s = self.get(); s && end) s->EndGame();
    }),
          *this);
}

// Several conditions can hold at once, so the order decides. If the player dies and one opponent
// is left, the answer is "player_dead", not "one_left"; if time runs out with one character alive,
// it is "time_up".
const char* MainGameScene::EndReason() {
    const MainGameModel& model = *MainGameModel::Instance();
    if (!model.IsPlayerAlive()) return "player_dead";
    if (model.IsTimeUp()) return "time_up";
    if (model.IsAllCharaDead()) return "none_left";
    if (model.IsAliveCharaOne()) return "one_left";
    return "unknown";
}

void MainGameScene::EndGame() {
    MainGameModel& model = *MainGameModel::Instance();
    if (model.IsResultState()) return;
    // Traced before the state changes, so the reason and the timer are those of the match as it
    // ended.
    Trace::Emit("match_end", Json{{"reason", EndReason()}, {"timer", model.InGameTimer()}});
    // Entering Result makes a later EndGame call return early, stops the countdown and lets the UI
    // show the result group.
    model.SetGameState(MainGameModel::GameState::Result);
    MainGameUiScene::Instance()->ResultUi()->Initialize([] {
        // The scene change is started without being awaited, so the advertisement check follows
        // while it is still under way.
        SequenceManager::Instance()->ChangeScene(SceneType::MainGame).Forget();
        // The interstitial opens while the fade to the next match runs.
        if (AdManager* ads = AdManager::Instance(); ads && ads->IsInterstitialAvailable())
            ads->ShowInterstitial();
    });
    // The end of a match is also reached with the arena off, when there is no field manager.
    if (FieldManager* f = fieldManager.get())
        if (FieldController* field = f->FieldController()) field->StopDropping();
}

void MainGameScene::BuildScene() {
    auto* root = GameObject::Create("MainGameScene");
    auto* scene = root->AddComponent<MainGameScene>();
    auto* animator = root->AddComponent<Animator>();
    animator->SetController(AnimatorController::Load("anim/Scene.json"));
    // SceneBase plays Show and Hide through this reference; left empty, the scene would open and
    // close without them.
    scene->animator = animator;

    auto* cameraObject = GameObject::Create("MainCamera", &root->transform());
    cameraObject->SetTag("MainCamera");
    cameraObject->transform().SetPosition({0, 14, -14});
    cameraObject->transform().LookAt({0, 0, 0});
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->fieldOfView = 50;
    cameraObject->AddComponent<AudioListener>();  // 3D sounds are heard from the camera
    // LoadResources passes this camera on to the UI scene, so it must be set while building.
    scene->mainCamera = camera;

    // Returning here leaves the four manager references empty, and code that runs in both modes
    // has to check them.
    if (!arenaEnabled) return;
    const MasterDataManager& master = MasterDataHolder::Instance();
    scene->fieldManager = FieldManager::Build(&root->transform(), &master);
    PlayerManager* player = PlayerManager::Build(&root->transform(), &master);
    scene->playerManager = player;
    // The rig is built after the player because it takes the player controller's transform, or
    // nullptr when there is no controller.
    scene->cameraManager =
        CameraManager::Build(&root->transform(), cameraObject,
                             player->playerController ? player->playerController->Tr() : nullptr);
    auto* enemies = GameObject::Create("EnemyManager", &root->transform())->AddComponent<EnemyManager>();
    // Enemies use the same bullet holder as the player, so the player manager has to be built
    // first.
    enemies->globalBulletHolderTr = player->globalBulletHolderTr.get();
    enemies->masterDataManager = &master;
    scene->enemyManager = enemies;
}

}  // namespace Skirmora

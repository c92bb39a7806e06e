// The player's set-up, the swipe wiring made once per manager, and the match start with the name label.
#include "chara/PlayerManager.h"

#include <cmath>
#include <stdexcept>

#include "arena/FieldManager.h"
#include "chara/PlayerMarker.h"
#include "common/SwipeManager.h"
#include "engine/core/rx/MessageBroker.h"
#include "engine/core/rx/Observable.h"
#include "match/HudMessages.h"
#include "match/MainGameModel.h"

namespace Skirmora {

// The field is stored first because InitializePlayer takes its start point from it. Counting the
// player waits until the load has succeeded, and lies outside InitializePlayer so that a reload
// does not count the same player twice.
eng::Task<> PlayerManager::Initialize(FieldManager* field) {
    fieldManager = field;
    auto loadPlayer = InitializePlayer();
    co_await loadPlayer;
    MainGameModel::Instance()->IncrementAllCharaCount();

    CommonLibrary::SwipeManager* swipe = CommonLibrary::SwipeManager::Instance();
    if (!swipe) throw std::logic_error("PlayerManager: no SwipeManager in the scene");
    swipe->Initialize();
    // Reloading the player goes through InitializePlayer alone, so these are made once and stay.
    if (isSwipeWired) co_return;
    isSwipeWired = true;
    // The handlers look up the manager, its player and viewYaw at each event instead of copying
    // them, so a yaw changed by a reload applies without wiring again.
    eng::Ref<PlayerManager> self(this);
    eng::AddTo(swipe->SwipeAsObservable()
                   .Where([](const CommonLibrary::SwipeManager::MoveInfo&) {
                       return MainGameModel::Instance()->IsInGameState();
                   })
                   .Subscribe([self](const CommonLibrary::SwipeManager::MoveInfo& info) {
                       PlayerManager* manager = self.get();
                       if (!manager) return;
                       if (PlayerController* player = manager->playerController.get())
                           player->Move(WorldDegree(info.Degree(), manager->viewYaw), info.Speed());
                   }),
               *this);
    // A lifted finger counts in every match state; the states themselves ignore what does not apply.
    eng::AddTo(swipe->SwipeEndAsObservable().Subscribe([self](const eng::Unit&) {
        PlayerManager* manager = self.get();
        if (!manager) return;
        if (PlayerController* player = manager->playerController.get()) player->Stop();
    }),
               *this);
    swipeSubscriptionCount += 2;
}

// Relies on the field kept by Initialize: run before it, this ends in the logic_error below. A
// missing bullet holder is passed on as null, not treated as an error.
eng::Task<> PlayerManager::InitializePlayer() {
    PlayerController* player = playerController.get();
    FieldManager* field = fieldManager.get();
    if (!player) throw std::logic_error("PlayerManager: no player character");
    if (!field || !field->FieldController()) throw std::logic_error("PlayerManager: no field to stand on");
    eng::GameObject* holder = globalBulletHolderTr.get();
    eng::Transform* start = field->FieldController()->PlayerStartPointTr();
    auto load = player->Initialize(start, holder ? &holder->transform() : nullptr);
    co_await load;
    if (start) {
        const eng::Vec3 f = start->forward();
        // Measured from +z towards +x: a start facing (0, 0, 1) gives 0 and (1, 0, 0) gives 90, so
        // with the latter a swipe to the right (90) runs the player at 180. Without a start point
        // the previous yaw stays.
        viewYaw = glm::degrees(std::atan2(f.x, f.z));
    }
    if (auto* marker = player->gameObject().GetComponent<PlayerMarker>())
        marker->SetField(field->FieldController());
}

// The message goes out after the player's own StartBattle, so listeners meet a character that has
// already been started.
void PlayerManager::StartBattle() {
    PlayerController* player = playerController.get();
    if (!player) return;
    player->StartBattle();
    eng::MessageBroker::Default().Publish(CharaJoinedBattleMessage{player->InGameCharaData(), player->Tr()});
}

// Only puts the objects together; loading is left to Initialize. The master data must be set on
// the player before that, since its loading throws without it, and the marker attached here is the
// one InitializePlayer later gives the field to.
PlayerManager* PlayerManager::Build(eng::Transform* parent, const MasterDataManager* masterData,
                                    const CharaRig::Shape& shape) {
    auto* root = eng::GameObject::Create("PlayerManager", parent);
    if (!CommonLibrary::SwipeManager::Instance()) root->AddComponent<CommonLibrary::SwipeManager>();
    auto* manager = root->AddComponent<PlayerManager>();
    manager->globalBulletHolderTr = eng::GameObject::Create("GlobalBulletHolder", &root->transform());
    PlayerController* player = CharaRig::Build<PlayerController>("Player", &root->transform(), shape);
    player->masterData = masterData;
    manager->playerController = player;
    PlayerMarker::Attach(*player);
    return manager;
}

}  // namespace Skirmora

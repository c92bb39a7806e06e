// The player's loading from the saved choice, its swipe steering and charging, firing on lift and death.
#include "chara/PlayerController.h"

#include <stdexcept>
#include <string>

#include "data/GameManager.h"
#include "engine/core/fsm/StateMachine.h"
#include "engine/core/loop/Loop.h"
#include "engine/core/physics/Colliders.h"
#include "engine/core/rx/MessageBroker.h"
#include "match/Define.h"
#include "match/HudMessages.h"
#include "match/MainGameModel.h"
#include "sound/SoundFiles.h"
#include "sound/SoundManager.h"

namespace Skirmora {

const CharaMaster::Param* PlayerController::ChosenCharaRow(const MasterDataManager& masterData,
                                                           int currentCharaId) {
    if (const ::Skirmora::CharaMaster::Param* row = masterData.GetCharaMasterById(currentCharaId)) return row;
    return masterData.GetCharaMasterById(Define::STARTER_CHARA_ID);  // the saved choice has no row
}

eng::Task<> PlayerController::Initialize(eng::Transform* startPosTr, eng::Transform* holderTr) {
    if (!masterData)
        throw std::logic_error("PlayerController: no master data to find the chosen character in");
    const int chosen = CommonLibrary::GameManager::Instance()->PlayerInfo().CurrentCharaId();
    const ::Skirmora::CharaMaster::Param* row = ChosenCharaRow(*masterData, chosen);
    if (!row)
        throw std::runtime_error("PlayerController: neither character " + std::to_string(chosen) +
                                 " nor character 1 is in the character table");
    auto load = CharaControllerBase::Initialize(*row, holderTr);
    co_await load;
    if (bgmCommand) bgmCommand->Release(false);
    bgmCommand.emplace(CharaMaster().CharaResourceName() + "Theme");
    auto loadTheme = bgmCommand->Load(&gameObject());
    std::shared_ptr<CommonLibrary::BgmDataAsset> theme = co_await loadTheme;
    if (auto* sound = CommonLibrary::SoundManager::Instance()) sound->PlayBgm(theme, 1, 0.5f);
    if (!shotSe) shotSe = CommonLibrary::SoundFiles::Effect("Shot");
    if (!chargeSe) chargeSe = CommonLibrary::SoundFiles::Effect("Charge");
    if (startPosTr) {
        transform().SetPosition(startPosTr->position());
        transform().SetRotation(startPosTr->rotation());
    }
}

void PlayerController::OnDestroy() {
    CharaControllerBase::OnDestroy();
    if (bgmCommand) bgmCommand->Release(true);
}

eng::Quat PlayerController::Nlerp(const eng::Quat& from, const eng::Quat& to, float t) {
    // q and -q are the same turn; blending towards the nearer one keeps the turn under 180 degrees.
    const eng::Quat target = glm::dot(from, to) < 0.0f ? -to : to;
    return glm::normalize(from * (1.0f - t) + target * t);
}

void PlayerController::Move(float degree, float speed) {
    if (!IsMoving() && !(IsDamaged() && IsMovableWhenDamaged())) return;
    eng::Transform& tr = transform();
    tr.SetRotation(
        Nlerp(tr.rotation(), eng::QuatFromEulerDegrees(0, degree, 0), Define::CHARA_RATION_LERP_RATE));
    const eng::Vec3 goal = tr.position() + tr.forward() * (CharaMaster().MoveSpeed() * speed);
    if (auto* body = gameObject().GetComponent<eng::Rigidbody>())
        body->MovePosition(goal);
    else
        tr.SetPosition(goal);
    // 1.0 at a 0.02 s physics step.
    if (eng::Animator* anim = CharaAnimator()) anim->SetFloat("Speed", speed * 50.0f);
    if (speed > 0.0f) {
        if (BulletController* bullet = HeldBullet()) {
            const bool fromNothing = bullet->ChargingPower() <= 0.0f;
            bullet->ChargeBullet(CharaMaster().ChargeSpeed());
            if (fromNothing)
                if (auto* sound = CommonLibrary::SoundManager::Instance(); sound && chargeSe)
                    sound->PlaySe(chargeSe);
        }
    }
    // Heard only by the debug read-out of the run direction, which nobody sees where nothing is drawn.
    if (!eng::Loop::presentationSkipped()) eng::MessageBroker::Default().Publish(PlayerTurnedMessage{degree});
}

void PlayerController::Stop() {
    // Only Moving acts on "Attacking"; the other states ignore it. The player hears its own shots.
    if (IsBulletEnoughPower()) {
        // A frame of two physics steps reports the lifted finger twice; the shot is one sound.
        const eng::StateMachine* machine = Machine();
        const bool alreadyFiring = machine && machine->PendingStateName() == "Attacking";
        if (IsMoving() && !alreadyFiring)
            if (auto* sound = CommonLibrary::SoundManager::Instance(); sound && shotSe) sound->PlaySe(shotSe);
        SendTrigger("Attacking");
    }
    if (eng::Animator* anim = CharaAnimator()) anim->SetFloat("Speed", 0.0f);
}

void PlayerController::Die() {
    CharaControllerBase::Die();
    MainGameModel::Instance()->SetPlayerAlive(false);
}

}  // namespace Skirmora

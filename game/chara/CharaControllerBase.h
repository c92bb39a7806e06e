// The base of every fighter: loads its model and bullet, blinks, senses the ground, holds and fires its
// bullet, takes hits with knock-back, and dies crediting whoever hit it last.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "arena/FallingChara.h"
#include "chara/BulletController.h"
#include "engine/core/anim/Animator.h"
#include "engine/core/assets/ObjectTemplate.h"
#include "engine/core/async/Task.h"
#include "engine/core/fsm/StateMachine.h"
#include "engine/core/physics/Colliders.h"
#include "engine/core/render/MeshRenderer.h"
#include "engine/core/rx/Subscription.h"
#include "engine/core/scene/Component.h"
#include "master/CharaMaster.h"
#include "match/Define.h"
#include "match/InGameCharaData.h"
#include "match/MainGameModel.h"
#include "resource/ResourceCommand.h"

namespace Skirmora {

class BulletPool;
class EffectPool;
class HitFlash;

class CharaControllerBase : public eng::Component, public FallingChara {
public:
    // Set by the character's template (see CharaRig).
    eng::Ref<eng::Collider> groundDetectCollider;
    eng::Ref<eng::GameObject> charaHolderTr;
    eng::Ref<eng::GameObject> bulletHolderTr;
    // The white flash over the model when a bullet lands (made by the rig).
    eng::Ref<HitFlash> hitFlash;
    // Switched off when the fighter leaves the simulation; found while loading.
    std::vector<eng::Ref<eng::Collider>> leavingColliders;

    // Shows the notice that the player knocked a character out. The HUD sets it while it exists; with
    // no HUD nothing is shown.

    virtual int CharaId() const { return charaId; }
    const ::Skirmora::CharaMaster::Param& CharaMaster() const { return charaMaster; }
    int AttackCharaId() const { return attackCharaId; }
    bool IsMovableWhenDamaged() const { return isMovableWhenDamaged; }
    void SetMovableWhenDamaged() { isMovableWhenDamaged = true; }

    bool IsPlayer() const { return CharaId() == Define::PLAYER_CHARA_ID; }
    // This character's record in the match, or none before the match has one.
    MainGameModel::CharaDataPtr InGameCharaData() const;
    // The same record without sharing it, for a check made every update (nullptr before the match has one).
    const ::Skirmora::InGameCharaData* InGameCharaRecord() const;
    // By view: the state checks ask with literals several times a frame for every fighter.
    bool IsState(std::string_view stateName) const;
    bool IsIdle() const { return IsState("Idle"); }
    bool IsMoving() const { return IsState("Moving"); }
    bool IsAttacking() const { return IsState("Attacking"); }
    bool IsDamaged() const { return IsState("Damaged"); }
    bool IsDead() const { return IsState("Dead"); }
    bool IsBulletValid() const { return static_cast<bool>(bulletController); }
    bool IsBulletEnoughPower() const { return IsBulletValid() && bulletController->ChargingPower() > 1.0f; }
    // The held bullet, or nullptr.
    BulletController* HeldBullet() const { return bulletController.get(); }
    eng::Transform* Tr() const { return &transform(); }
    // Live streams of the ground sensor: two (entering and leaving a tile) once initialised.
    int GroundSensorSubscriptionCount() const { return static_cast<int>(initDisposable.Count()); }

    // Loads model and bullet, then wires the character; may run again to swap the character.
    eng::Task<> Initialize(::Skirmora::CharaMaster::Param charaMaster, eng::Transform* globalBulletHolderTr);
    eng::Task<> LoadChara();
    eng::Task<> LoadBullet();
    void StartBattle();
    // Tints the model darker for the match (an opponent that draws the player's own character).
    void WearTwinLook();
    static constexpr eng::Color TWIN_TINT{0.08f, 0.09f, 0.2f, 0.3f};
    void GenerateBullet();
    void ShootBullet();
    // `bulletPos` is the bullet's world position; `damagedParticleTemplate` may be none.
    void GetDamage(int attackCharaId, const eng::Vec3& bulletPos, float power,
                   const eng::ObjectTemplate* damagedParticleTemplate);
    // Called by the dead area, possibly again while the character keeps falling.
    void Die() override;
    bool IsOut() const override;
    // For a dead character fallen past everyone's reach: its colliders and body are switched off, so
    // the physics stops carrying it down. It stays in the scene, as the dead do.
    void LeaveSimulation() override;

    void OnDestroy() override;

protected:
    // Abstract: a fighter is a player or a computer character.
    CharaControllerBase() = default;
    virtual void SetCharaId(int value) { charaId = value; }
    void SendTrigger(const std::string& message);
    eng::StateMachine* Machine() const;
    eng::Animator* CharaAnimator() const { return animator.get(); }

private:
    eng::Task<> BlinkLoop(int generation);
    void SubscribeGroundSensor();
    BulletPool& Pool();
    EffectPool& Effects();
    // The knock-back's per-step work, subscribed once (at the battle's start, or on a hit before it) and
    // kept: it waits while a knock-back is pending or spent.
    void SubscribeBlowing();
    void StepBlowing();

    int charaId = 0;
    ::Skirmora::CharaMaster::Param charaMaster;
    int attackCharaId = 0;
    bool isMovableWhenDamaged = false;

    eng::Ref<BulletController> bulletController;
    eng::CompositeDisposable initDisposable;
    eng::Ref<eng::GameObject> globalBulletHolderTr;
    // Where new bullets come from and finished ones go back to; found again after each Initialize.
    eng::Ref<BulletPool> bulletPool;
    eng::Ref<eng::Animator> animator;
    eng::Ref<eng::StateMachine> stateMachine;
    eng::Ref<eng::Rigidbody> rigidbody;
    // The damaged effects waiting to be shown again; found again after each Initialize, like the bullets.
    eng::Ref<EffectPool> effectPool;
    eng::Vec3 blowingVec{0, 0, 0};
    eng::Vec3 blowingDirection{0, 0, 0};
    float blowingPower = 0.0f;
    float blowingUpPower = 0.0f;
    // The hit's power while its knock-back waits for the first physics step after `blowingStartFrame`.
    float pendingBlowingPower = 0.0f;
    bool isBlowingPending = false;
    std::int64_t blowingStartFrame = 0;
    eng::CompositeDisposable blowingDisposable;
    std::optional<ResourceCommand<eng::ObjectTemplate>> charaCommand;
    std::optional<ResourceCommand<BulletController>> bulletCommand;
    eng::Ref<BulletController> bulletTemplate;
    eng::Ref<eng::MeshRenderer> faceRenderer;
    // A reload starts a new blink loop; the loop of the model before it sees the number change and ends.
    int blinkGeneration = 0;
};

}  // namespace Skirmora

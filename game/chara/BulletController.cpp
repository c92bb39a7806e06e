// The bullet's streams, firing, hit handling and cancel.
#include "chara/BulletController.h"

#include <algorithm>
#include <vector>

#include "chara/CharaControllerBase.h"
#include "engine/core/base/Time.h"
#include "engine/core/base/Trace.h"
#include "engine/core/render/ParticleSystem.h"
#include "engine/core/rx/Sources.h"
#include "match/Define.h"

namespace Skirmora {

void BulletController::Awake() {
    for (auto* node : {chargeParticle.get(), projectileParticle.get(), hitParticle.get()})
        if (node) node->SetActive(false);
    tr = &transform();
    collider = gameObject().GetComponent<eng::SphereCollider>();
    if (auto* sphere = collider.get()) colliderBasicRadius = sphere->radius;
}

void BulletController::Initialize(eng::Transform* globalBulletHolderTr, int ownerId, float basePower,
                                  float speed) {
    this->globalBulletHolderTr = globalBulletHolderTr ? &globalBulletHolderTr->gameObject() : nullptr;
    ownerCharaId = ownerId;
    this->basePower = basePower;
    this->speed = speed;
    ShowEffect(chargeParticle.get());
    initialized = true;

    // Flight: level, whatever height the direction had.
    eng::AddTo(eng::EveryUpdate().Subscribe([this](const eng::Unit&) {
        if (state != BulletState::Heading) return;
        tr->Translate(eng::Vec3(moveDir.x, 0, moveDir.z) * this->speed * eng::Time::deltaTime());
    }),
               *this);
    // Growth: a new bullet (power 0) is invisible and has no reach until its first charge.
    eng::AddTo(eng::ObserveEveryValueChanged([this] {
                   return chargingPower;
               }).Where([this](const float&) {
                     return state == BulletState::Charging;
                 }).Subscribe([this](const float& power) {
        ScaleEffect(chargeParticle.get(), power);
        if (auto* sphere = collider.get()) sphere->radius = colliderBasicRadius * power;
    }),
               *this);
}

void BulletController::ChargeBullet(float value) {
    chargingPower =
        std::clamp(chargingPower + eng::Time::deltaTime() * value, 0.5f, Define::BULLET_CHARGE_MAX);
}

void BulletController::StartHeading(const eng::Vec3& moveDir) {
    if (state != BulletState::Charging) return;
    state = BulletState::Heading;
    this->moveDir = moveDir;
    StopEffect(chargeParticle.get());
    Detach();
    ShowEffect(projectileParticle.get());
    ScaleEffect(projectileParticle.get(), chargingPower);
    eng::Trace::Emit("shot", eng::Json{{"shooter", ownerCharaId}, {"power", chargingPower}});

    lifeTimer = lifeTime;
    eng::AddTo(eng::EveryUpdate().Subscribe([this](const eng::Unit&) {
        if (state != BulletState::Heading) return;
        lifeTimer -= eng::Time::deltaTime();
        if (lifeTimer >= 0) return;
        state = BulletState::Vanished;
        StopEffect(projectileParticle.get());
        RemoveLater();
    }),
               *this);
}

void BulletController::OnTriggerEnter(eng::Collider& other) {
    if (!initialized) return;
    if (state != BulletState::Charging && state != BulletState::Heading) return;
    if (chargingPower <= 0) return;
    // A disabled sphere touches nothing, also for contacts of the step in which it was disabled.
    if (auto* sphere = collider.get(); !sphere || !sphere->enabled()) return;
    eng::GameObject& otherObject = other.gameObject();
    if (!otherObject.CompareTag("Character") && !otherObject.CompareTag("Bullet")) return;
    HandleHit(otherObject);
}

void BulletController::HandleHit(eng::GameObject& other) {
    if (auto* chara = other.GetComponent<CharaControllerBase>()) {
        if (chara->CharaId() == ownerCharaId) return;  // a bullet never touches its owner
        chara->GetDamage(ownerCharaId, tr->position(), basePower * chargingPower,
                         damagedParticleTemplate.get());
    }
    if (auto* bullet = other.GetComponent<BulletController>()) {
        // Each side compares with the other's power as it is when its own contact is handled.
        if (chargingPower >= bullet->ChargingPower()) {
            chargingPower -= bullet->ChargingPower();
            return;
        }
    }
    EndWithHit();
}

void BulletController::EndWithHit() {
    if (state == BulletState::Charging) {
        if (OnDirectHit) OnDirectHit();
        StopEffect(chargeParticle.get());
    }
    state = BulletState::Hit;
    moveDir = eng::Vec3(0);
    StopEffect(projectileParticle.get());
    Detach();
    ShowEffect(hitParticle.get());
    ScaleEffect(hitParticle.get(), chargingPower);
    if (eng::GameObject* hit = hitParticle.get(); hit && play3DSound && !hitSe.empty())
        play3DSound(hitSe, hit->transform());
    if (auto* sphere = collider.get()) sphere->SetEnabled(false);
    RemoveLater();
}

void BulletController::CancelBullet() {
    StopEffect(chargeParticle.get());
    StopEffect(projectileParticle.get());
    Detach();
    if (auto* sphere = collider.get()) sphere->SetEnabled(false);
    RemoveLater();
}

void BulletController::Detach() {
    eng::GameObject* holder = globalBulletHolderTr.get();
    tr->SetParent(holder ? &holder->transform() : nullptr, true);
}

void BulletController::RemoveLater() {
    if (removalScheduled) return;
    removalScheduled = true;
    eng::Ref<eng::GameObject> self(&gameObject());
    eng::AddTo(eng::Timer(destroyDuration).Subscribe([self](const eng::Unit&) {
        if (eng::GameObject* object = self.get()) eng::GameObject::Destroy(object);
    }),
               *this);
}

void BulletController::StopEffect(eng::GameObject* node) {
    if (!node) return;
    std::vector<eng::ParticleSystem*> effects;
    node->GetComponentsInChildren<eng::ParticleSystem>(effects, true);
    for (auto* effect : effects) effect->SetLooping(false);
}

void BulletController::ScaleEffect(eng::GameObject* node, float s) {
    if (!node) return;
    node->transform().SetLocalScale(eng::Vec3(s));
    for (eng::Transform* child : node->transform().children()) ScaleEffect(&child->gameObject(), s);
}

void BulletController::ShowEffect(eng::GameObject* node) {
    if (node) node->SetActive(true);
}

}  // namespace Skirmora

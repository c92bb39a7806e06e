// The bullet's per-frame work, firing, hit handling, cancel, and its return to the pool.
#include "chara/BulletController.h"

#include <algorithm>
#include <cmath>

#include "chara/BulletPool.h"
#include "chara/CharaControllerBase.h"
#include "engine/core/base/Time.h"
#include "engine/core/base/Trace.h"
#include "engine/core/loop/Loop.h"
#include "engine/core/render/ParticleSystem.h"
#include "engine/core/rx/Sources.h"
#include "match/Define.h"
#include "sound/SoundManager.h"

namespace Skirmora {

namespace {
void CollectScales(eng::Transform& node, std::vector<std::pair<eng::Transform*, eng::Vec3>>& out) {
    out.emplace_back(&node, node.localScale());
    for (eng::Transform* child : node.children()) CollectScales(*child, out);
}
}  // namespace

void BulletController::Awake() {
    tr = &transform();
    authoredLocalPosition = tr->localPosition();
    authoredLocalRotation = tr->localRotation();
    authoredLocalScale = tr->localScale();
    std::vector<eng::ParticleSystem*> found;
    for (auto [node, parts] :
         {std::pair{chargeParticle.get(), &chargeParts},
          std::pair{projectileParticle.get(), &projectileParts}, std::pair{hitParticle.get(), &hitParts}}) {
        if (!node) continue;
        node->SetActive(false);
        CollectScales(node->transform(), authoredEffectScales);
        found.clear();
        node->GetComponentsInChildren<eng::ParticleSystem>(found, true);
        for (eng::ParticleSystem* effect : found) {
            // Nothing of the game waits for a bullet's own effects: it ends on its own clock.
            effect->lookOnly = true;
            parts->systems.emplace_back(effect);
            parts->looping.push_back(effect->settings().looping);
        }
    }
    collider = gameObject().GetComponent<eng::SphereCollider>();
    if (auto* sphere = collider.get()) colliderBasicRadius = sphere->radius();
    // Made once for the bullet's whole life, so a bullet made ready while loading costs nothing later;
    // it is not even called until Initialize and again once the bullet is finished (waiting in the pool).
    eng::Loop::SwitchedCallback everyFrame =
        eng::Loop::AddSwitchedCallback(eng::FramePhase::Update, [this] { EveryFrame(); });
    running = everyFrame.running;
    *running = initialized;
    eng::AddTo(std::move(everyFrame.subscription), *this);
}

void BulletController::Initialize(eng::Transform* holderTr, int ownerId, float power, float headingSpeed) {
    globalBulletHolderTr = holderTr ? &holderTr->gameObject() : nullptr;
    ownerCharaId = ownerId;
    basePower = power;
    speed = headingSpeed;
    ShowEffect(chargeParticle.get());
    SetInitialized(true);
    // The growth reports the power it starts with at once: a new bullet (power 0) is invisible and has no
    // reach until its first charge.
    lastGrowthPower = chargingPower;
    if (state == BulletState::Charging) Grow(chargingPower);
}

void BulletController::SetInitialized(bool on) {
    initialized = on;
    if (running) *running = on;
}

void BulletController::EveryFrame() {
    if (!initialized) return;
    // Flight: level, whatever height the direction had.
    if (state == BulletState::Heading)
        tr->Translate(eng::Vec3(moveDir.x, 0, moveDir.z) * speed * eng::Time::deltaTime());
    // Growth, examined once per frame and applied only while charging.
    if (chargingPower != lastGrowthPower) {
        lastGrowthPower = chargingPower;
        if (state == BulletState::Charging) Grow(chargingPower);
    }
    if (state == BulletState::Heading) {
        lifeTimer -= eng::Time::deltaTime();
        if (lifeTimer < 0) {
            state = BulletState::Vanished;
            StopEffect(projectileParticle.get());
            RemoveLater();
        }
    }
    if (removalScheduled && removalWait.Advance(destroyDuration)) Finish();
}

float BulletController::LookScale(float power, float maxScale) {
    if (power <= 1.0f || maxScale <= 1.0f) return std::min(power, std::max(maxScale, 0.0f));
    // Eases in with the same slope as below 1, so growth never jumps, and flattens out at the cap.
    const float room = maxScale - 1.0f;
    return 1.0f + room * (1.0f - std::exp(-(power - 1.0f) / room));
}

void BulletController::Grow(float power) {
    ScaleEffect(chargeParticle.get(), LookScale(power, lookScaleMax));
    if (auto* sphere = collider.get()) sphere->SetRadius(colliderBasicRadius * power);
}

void BulletController::ChargeBullet(float value) {
    chargingPower =
        std::clamp(chargingPower + eng::Time::deltaTime() * value, 0.5f, Define::BULLET_CHARGE_MAX);
}

void BulletController::StartHeading(const eng::Vec3& direction) {
    if (state != BulletState::Charging) return;
    state = BulletState::Heading;
    moveDir = direction;
    StopEffect(chargeParticle.get());
    Detach();
    ShowEffect(projectileParticle.get());
    ScaleEffect(projectileParticle.get(), LookScale(chargingPower, lookScaleMax));
    if (eng::Trace::Enabled())
        eng::Trace::Emit("shot", eng::Json{{"shooter", ownerCharaId}, {"power", chargingPower}});
    // Counted down every frame while heading, from this frame on.
    lifeTimer = lifeTime;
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
    auto* chara = other.GetComponent<CharaControllerBase>();
    if (chara) {
        if (chara->CharaId() == ownerCharaId) return;  // a bullet never touches its owner
        chara->GetDamage(ownerCharaId, tr->position(), basePower * chargingPower,
                         damagedParticleTemplate.get());
    }
    auto* bullet = other.GetComponent<BulletController>();
    if (bullet) {
        // Each side compares with the other's power as it is when its own contact is handled.
        if (chargingPower >= bullet->ChargingPower()) {
            chargingPower -= bullet->ChargingPower();
            return;
        }
    }
    if (state == BulletState::Charging && eng::Trace::Enabled()) {
        // What the held bullet struck, and whether that could still be struck (a switched-off sphere
        // or a finished bullet cannot).
        eng::Json hit{{"owner", ownerCharaId}};
        if (chara) {
            hit["on"] = "character";
            hit["other"] = chara->CharaId();
            hit["live"] = chara->isActiveAndEnabled();
        } else if (bullet) {
            eng::SphereCollider* sphere = bullet->collider.get();
            hit["on"] = "bullet";
            hit["other"] = bullet->OwnerCharaId();
            hit["live"] = (bullet->IsCharging() || bullet->IsHeading()) && sphere && sphere->enabled();
        }
        eng::Trace::Emit("direct_hit", hit);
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
    ScaleEffect(hitParticle.get(), LookScale(chargingPower, lookScaleMax));
    if (eng::GameObject* hit = hitParticle.get(); hit && hitSe)
        if (auto* sound = CommonLibrary::SoundManager::Instance())
            sound->Play3DSound(hitSe, hit->transform(), false);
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
    removalWait.Start();
}

BulletPool* BulletController::Pool() const { return pool.get(); }

void BulletController::Finish() {
    SetInitialized(false);
    if (BulletPool* home = pool.get())
        home->Return(*this);
    else
        eng::GameObject::Destroy(&gameObject());
}

void BulletController::ResetForReuse() {
    state = BulletState::Charging;
    ownerCharaId = 0;
    basePower = 1.0f;
    speed = 0.2f;
    chargingPower = 0.0f;
    moveDir = eng::Vec3(0);
    lifeTimer = 0.0f;
    SetInitialized(false);
    removalScheduled = false;
    removalWait = {};
    lastGrowthPower = 0.0f;
    OnDirectHit = nullptr;
    globalBulletHolderTr = nullptr;
    tr->SetLocalPosition(authoredLocalPosition);
    tr->SetLocalRotation(authoredLocalRotation);
    tr->SetLocalScale(authoredLocalScale);
    // The effects start again from nothing: hidden, emptied, and looping as authored.
    for (auto [node, parts] :
         {std::pair{chargeParticle.get(), &chargeParts},
          std::pair{projectileParticle.get(), &projectileParts}, std::pair{hitParticle.get(), &hitParts}}) {
        for (std::size_t i = 0; i < parts->systems.size(); ++i) {
            if (eng::ParticleSystem* effect = parts->systems[i].get()) {
                effect->SetLooping(parts->looping[i]);
                effect->Stop();
                effect->Clear();
            }
        }
        if (node) node->SetActive(false);
    }
    for (auto& [node, scale] : authoredEffectScales) node->SetLocalScale(scale);
    if (auto* sphere = collider.get()) {
        sphere->SetRadius(colliderBasicRadius);
        sphere->SetEnabled(true);
    }
}

void BulletController::DrawDeferredSeeds() {
    seedsPending = false;
    for (EffectParts* parts : {&chargeParts, &projectileParts, &hitParts})
        for (const auto& effect : parts->systems)
            if (eng::ParticleSystem* system = effect.get()) system->DrawSeed();
}

BulletController::EffectParts* BulletController::PartsOf(eng::GameObject* node) {
    if (node == nullptr) return nullptr;
    if (node == chargeParticle.get()) return &chargeParts;
    if (node == projectileParticle.get()) return &projectileParts;
    if (node == hitParticle.get()) return &hitParts;
    return nullptr;
}

void BulletController::StopEffect(eng::GameObject* node) {
    EffectParts* parts = PartsOf(node);
    if (!parts) return;
    for (auto& effect : parts->systems)
        if (eng::ParticleSystem* system = effect.get()) system->SetLooping(false);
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

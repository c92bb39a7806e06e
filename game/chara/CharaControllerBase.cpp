// Loading, blinking, the ground sensor, the held bullet, hits with knock-back, and death.
#include "chara/CharaControllerBase.h"

#include <algorithm>
#include <vector>

#include "chara/BulletPool.h"
#include "chara/EffectPool.h"
#include "chara/GetDamagedMessageBrokerData.h"
#include "chara/HitFlash.h"
#include "chara/KnockOutPuff.h"
#include "common/TriggerRelay.h"
#include "engine/core/async/Await.h"
#include "engine/core/base/Log.h"
#include "engine/core/base/Random.h"
#include "engine/core/base/Time.h"
#include "engine/core/base/Trace.h"
#include "engine/core/rx/MessageBroker.h"
#include "engine/core/rx/Sources.h"
#include "match/Define.h"
#include "match/HudMessages.h"

namespace Skirmora {

MainGameModel::CharaDataPtr CharaControllerBase::InGameCharaData() const {
    return MainGameModel::Instance()->GetCharaDataById(CharaId());
}

eng::StateMachine* CharaControllerBase::Machine() const {
    if (eng::StateMachine* machine = stateMachine.get()) return machine;
    return gameObject().GetComponent<eng::StateMachine>();
}

const ::Skirmora::InGameCharaData* CharaControllerBase::InGameCharaRecord() const {
    return MainGameModel::Instance()->FindCharaDataById(CharaId());
}

bool CharaControllerBase::IsState(std::string_view stateName) const {
    eng::StateMachine* machine = Machine();
    return machine && machine->CurrentStateName() == stateName;
}

void CharaControllerBase::SendTrigger(const std::string& message) {
    if (eng::StateMachine* machine = Machine()) machine->SendTrigger(message);
}

eng::Task<> CharaControllerBase::Initialize(::Skirmora::CharaMaster::Param row, eng::Transform* holderTr) {
    if (eng::GameObject* holder = charaHolderTr.get()) {
        const std::vector<eng::Transform*> oldModels = holder->transform().children();
        for (eng::Transform* model : oldModels) eng::GameObject::DestroyImmediate(&model->gameObject());
    }
    charaMaster = std::move(row);
    auto loadChara = LoadChara();
    co_await loadChara;
    auto loadBullet = LoadBullet();
    co_await loadBullet;

    animator = gameObject().GetComponentInChildren<eng::Animator>();
    stateMachine = gameObject().GetComponent<eng::StateMachine>();
    rigidbody = gameObject().GetComponent<eng::Rigidbody>();
    globalBulletHolderTr = holderTr ? &holderTr->gameObject() : nullptr;
    bulletPool = nullptr;
    effectPool = nullptr;

    initDisposable.Clear();
    // The rig's colliders, found once while loading: a fighter leaving the simulation mid-match then
    // searches nothing.
    std::vector<eng::Collider*> colliders;
    gameObject().GetComponentsInChildren<eng::Collider>(colliders, true);
    leavingColliders.assign(colliders.begin(), colliders.end());
    SubscribeGroundSensor();
    Pool().Prewarm(bulletTemplate.get(), BulletPool::PREWARM_PER_CHARACTER);
    Pool().Reserve(bulletTemplate.get(), BulletPool::RESERVE_PER_CHARACTER);
    // This character's bullet shows its damaged effect on whoever it hits; the copies wait in the shared
    // pool, so any character hit by it is handed one.
    if (BulletController* bullet = bulletTemplate.get(); bullet && bullet->damagedParticleTemplate)
        Effects().Prewarm(*bullet->damagedParticleTemplate, EffectPool::PREWARM_PER_CHARACTER, &transform());
    if (const int missing = KnockOutPuff::PREWARM - Effects().FreeCount(KnockOutPuff::Template());
        missing > 0)
        Effects().Prewarm(KnockOutPuff::Template(), missing);
}

eng::Task<> CharaControllerBase::LoadChara() {
    if (charaCommand) charaCommand->Release(false);
    charaCommand.emplace(ResourceType::Chara, charaMaster.CharaResourceName());
    auto load = charaCommand->Load(&gameObject());
    std::shared_ptr<eng::ObjectTemplate> model = co_await load;

    eng::GameObject* holder = charaHolderTr.get();
    eng::GameObject* instance = model->Instantiate(holder ? &holder->transform() : &transform());
    if (!instance) co_return;
    eng::Transform* face =
        instance->name() == "Face" ? &instance->transform() : instance->transform().Find("Face");
    faceRenderer = face ? face->gameObject().GetComponent<eng::MeshRenderer>() : nullptr;
    if (HitFlash* flash = hitFlash.get()) flash->Prepare(holder ? *holder : gameObject());
    ++blinkGeneration;
    if (faceRenderer) BlinkLoop(blinkGeneration).Forget();
}

eng::Task<> CharaControllerBase::LoadBullet() {
    if (bulletCommand) bulletCommand->Release(false);
    bulletCommand.emplace(ResourceType::Bullet, charaMaster.BulletResourceName());
    auto load = bulletCommand->Load(&gameObject());
    bulletTemplate = co_await load;
}

eng::Task<> CharaControllerBase::BlinkLoop(int generation) {
    const eng::CancellationToken token = gameObject().GetCancellationTokenOnDestroy();
    // Every wait ends at the end of a frame, after all late-frame work, so the closed eyes are what
    // gets drawn.
    while (generation == blinkGeneration) {
        auto pause = eng::Delay(eng::Random::Range(0.5f, 5.0f), false, token);
        co_await pause;
        for (float weight : {50.0f, 100.0f, 0.0f}) {
            auto endOfFrame = eng::WaitForEndOfFrame(token);
            co_await endOfFrame;
            if (generation != blinkGeneration) co_return;
            if (eng::MeshRenderer* face = faceRenderer.get()) face->SetBlendShapeWeight(0, weight);
        }
        auto lastFrame = eng::WaitForEndOfFrame(token);
        co_await lastFrame;
    }
}

void CharaControllerBase::SubscribeGroundSensor() {
    eng::Collider* feet = groundDetectCollider.get();
    if (!feet) {
        eng::Log::Error("CharaControllerBase on \"" + gameObject().name() + "\": no ground sensor");
        return;
    }
    TriggerRelay& relay = TriggerRelay::Of(feet->gameObject());
    auto countsAsGround = [](eng::Collider* const& other) {
        return MainGameModel::Instance()->IsInGameState() && other->gameObject().CompareTag("Field");
    };
    // Every tile entered is a landing, also a step from one tile onto the next.
    eng::AddTo(
        relay.OnTriggerEnterAsObservable().Where(countsAsGround).Subscribe([this](eng::Collider* const&) {
            SendTrigger("Moving");
            isMovableWhenDamaged = false;
            attackCharaId = 0;
        }),
        initDisposable);
    eng::AddTo(
        relay.OnTriggerExitAsObservable().Where(countsAsGround).Subscribe([this](eng::Collider* const&) {
            isMovableWhenDamaged = false;
        }),
        initDisposable);
}

void CharaControllerBase::GenerateBullet() {
    if (bulletController) return;
    eng::GameObject* holder = bulletHolderTr.get();
    BulletController* controller =
        Pool().Take(bulletTemplate.get(), holder ? &holder->transform() : &transform());
    if (!controller) {
        eng::Log::Error("CharaControllerBase on \"" + gameObject().name() +
                        "\": no bullet template to make a bullet from");
        return;
    }
    bulletController = controller;
    eng::GameObject* global = globalBulletHolderTr.get();
    controller->Initialize(global ? &global->transform() : nullptr, CharaId(), charaMaster.BulletPower(),
                           charaMaster.BulletSpeed());
    eng::Ref<CharaControllerBase> self(this);
    controller->OnDirectHit = [self] {
        CharaControllerBase* chara = self.get();
        if (!chara) return;
        chara->SendTrigger("Attacking");
        chara->bulletController = nullptr;
    };
}

namespace {
// Both pools are kept under the global bullet node, shared by every character (without one, under this
// character), so the effects die with the match like the bullets do.
template <class Pool>
Pool& PoolUnder(eng::Ref<Pool>& cached, eng::GameObject* global, eng::GameObject& own) {
    if (Pool* pool = cached.get()) return *pool;
    Pool& pool = Pool::Of(global ? *global : own);
    cached = &pool;
    return pool;
}
}  // namespace

BulletPool& CharaControllerBase::Pool() {
    return PoolUnder(bulletPool, globalBulletHolderTr.get(), gameObject());
}

EffectPool& CharaControllerBase::Effects() {
    return PoolUnder(effectPool, globalBulletHolderTr.get(), gameObject());
}

void CharaControllerBase::ShootBullet() {
    BulletController* bullet = bulletController.get();
    if (!bullet) return;
    bullet->StartHeading(transform().forward());
    bulletController = nullptr;
    if (eng::Animator* anim = animator.get()) anim->SetTrigger("Attack");
}

void CharaControllerBase::GetDamage(int attackerId, const eng::Vec3& bulletPos, float power,
                                    const eng::ObjectTemplate* damagedParticleTemplate) {
    attackCharaId = attackerId;
    const eng::Vec3 position = transform().position();
    // The middle component is the character's own height, not a difference: hits always lift a little.
    eng::Vec3 direction(position.x - bulletPos.x, position.y, position.z - bulletPos.z);
    const float length = glm::length(direction);
    direction = length > 0 ? direction / length : eng::Vec3(0);
    SendTrigger("Damaged");
    // A knock-back still running or waiting stops here; this one starts two rendered frames later, on the
    // first physics step after that frame's update (as a two-frame timer starting it then would).
    isBlowingPending = true;
    blowingStartFrame = eng::Time::frameCount() + 2;
    blowingDirection = direction;
    pendingBlowingPower = power;
    SubscribeBlowing();
    if (BulletController* bullet = bulletController.get()) {
        bullet->CancelBullet();
        bulletController = nullptr;
    }
    if (eng::Trace::Enabled())
        eng::Trace::Emit("hit",
                         eng::Json{{"attacker", attackCharaId}, {"target", CharaId()}, {"power", power}});
    eng::MessageBroker::Default().Publish(
        GetDamagedMessageBrokerData(attackCharaId, CharaId(), &transform()));
    if (damagedParticleTemplate) {
        if (eng::GameObject* effect = Effects().Take(*damagedParticleTemplate, &transform()))
            effect->transform().SetLocalPosition(eng::Vec3(0, 0.5f, 0));
    }
    HitFlash* flash = hitFlash.get();
    if (eng::GameObject* model = charaHolderTr.get(); flash && model) flash->Play(*model);
}

void CharaControllerBase::WearTwinLook() {
    HitFlash* flash = hitFlash.get();
    if (eng::GameObject* model = charaHolderTr.get(); flash && model) flash->SetRest(*model, TWIN_TINT);
}

void CharaControllerBase::StartBattle() {
    SubscribeBlowing();
    SendTrigger("Moving");
}

// Made after the swipe's step callback, so a damaged player who may move again moves before the
// knock-back carries it, as when each knock-back subscribed its own step.
void CharaControllerBase::SubscribeBlowing() {
    if (blowingDisposable.Count() > 0) return;
    eng::AddTo(eng::EveryFixedUpdate().Subscribe([this](const eng::Unit&) { StepBlowing(); }),
               blowingDisposable);
}

void CharaControllerBase::StepBlowing() {
    if (isBlowingPending) {
        if (eng::Time::frameCount() <= blowingStartFrame) return;
        isBlowingPending = false;
        blowingPower = (pendingBlowingPower + 2.0f) / 10.0f;
        blowingUpPower = Define::BLOWING_UP_POWER;
    }
    if (blowingPower <= 0) return;
    // A distance per physics step, not scaled by the step length.
    const float step = eng::Time::fixedDeltaTime();
    const float reduction = Define::DAMAGED_BLOWN_REDUCTION_RATE * step;
    blowingVec = blowingDirection + eng::Vec3(0, blowingUpPower, 0);
    blowingUpPower = std::clamp(blowingUpPower - reduction, 0.0f, blowingUpPower);
    blowingPower -= reduction;
    const eng::Vec3 target = transform().position() + blowingVec * blowingPower;
    if (eng::Rigidbody* body = rigidbody.get())
        body->MovePosition(target);
    else
        transform().SetPosition(target);
}

// A dead character can be reported by the dead area again while it keeps falling.
void CharaControllerBase::Die() {
    MainGameModel::CharaDataPtr data = InGameCharaData();
    if (!data || !data->IsAlive()) return;
    SendTrigger("Dead");
    if (BulletController* bullet = bulletController.get()) {
        bullet->CancelBullet();
        bulletController = nullptr;
    }
    MainGameModel& model = *MainGameModel::Instance();
    model.IncrementDeadCharaCount();
    model.AddBeatInfo(attackCharaId, CharaId());
    if (eng::Trace::Enabled())
        eng::Trace::Emit("chara_died", eng::Json{{"id", CharaId()}, {"attacker", attackCharaId}});
    // Out of sight below the field by now: the puff and the notice go where it went over the side.
    const eng::Vec3 at = transform().position();
    const eng::Vec3 leftField(at.x, 0.0f, at.z);
    if (eng::GameObject* puff =
            Effects().Take(KnockOutPuff::Template(),
                           globalBulletHolderTr.get() ? &globalBulletHolderTr->transform() : nullptr))
        puff->transform().SetPosition(leftField);
    eng::MessageBroker::Default().Publish(CharaBeatenMessage{attackCharaId, data.get(), leftField});
}

bool CharaControllerBase::IsOut() const {
    const MainGameModel::CharaDataPtr data = InGameCharaData();
    return data && !data->IsAlive();
}

void CharaControllerBase::LeaveSimulation() {
    // Colliders first: with the body gone first they would each become a body of their own.
    if (leavingColliders.empty()) {  // never loaded: look them up now
        std::vector<eng::Collider*> colliders;
        gameObject().GetComponentsInChildren<eng::Collider>(colliders, true);
        leavingColliders.assign(colliders.begin(), colliders.end());
    }
    for (const eng::Ref<eng::Collider>& ref : leavingColliders)
        if (eng::Collider* c = ref.get()) c->SetEnabled(false);
    eng::Rigidbody* body = rigidbody.get();
    if (!body) body = gameObject().GetComponent<eng::Rigidbody>();
    if (body) body->SetEnabled(false);
}

void CharaControllerBase::OnDestroy() {
    blowingDisposable.Clear();
    initDisposable.Clear();
    if (charaCommand) charaCommand->Release(true);
    if (bulletCommand) bulletCommand->Release(true);
}

}  // namespace Skirmora

// Loading on a start point, the detection area's target list, walking by turning, and the ground probes.
#include "chara/EnemyController.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>

#include "arena/FieldController.h"
#include "common/TriggerRelay.h"
#include "engine/core/app/Application.h"
#include "engine/core/async/Await.h"
#include "engine/core/base/Log.h"
#include "engine/core/base/Random.h"
#include "engine/core/base/Time.h"
#include "engine/core/base/Trace.h"
#include "engine/core/physics/Physics.h"
#include "master/MasterDataManager.h"
#include "match/Define.h"

namespace Skirmora {

namespace {
constexpr float PROBE_RADIUS = EnemyController::PROBE_RADIUS;
constexpr float GROUND_BELOW_DISTANCE = EnemyController::GROUND_BELOW_DISTANCE;
// The probe for a random spot starts this far above it and falls twice as far, so the sphere's
// centre ends 0.5 below the walking height.
constexpr float RANDOM_POS_PROBE_HEIGHT = 0.5f;
constexpr float RANDOM_POS_PROBE_DISTANCE = 1.0f;
constexpr float BACK_TO_STAGE_DISTANCE = 3.0f;
constexpr float RAD_TO_DEG = 57.29578f;

// Linear blend of two rotations along the shorter way, normalised.
eng::Quat Nlerp(const eng::Quat& from, eng::Quat to, float t) {
    // A quaternion and its negative are the same rotation, and a negative dot product means the
    // blend would take the long way round.
    if (glm::dot(from, to) < 0) to = -to;
    // Blending by component shortens the quaternion: halfway between no turn and a half turn about
    // one axis its length is about 0.71, so it must be normalised to stay a rotation.
    return glm::normalize(eng::Quat(from.w + (to.w - from.w) * t, from.x + (to.x - from.x) * t,
                                    from.y + (to.y - from.y) * t, from.z + (to.z - from.z) * t));
}
}  // namespace

eng::Task<> EnemyController::Initialize(int id, EnemyAi level, eng::Transform* startPosTr,
                                        eng::Transform* holderTr) {
    enemyAi = level;
    SetCharaId(id);
    DrawDistanceToTarget();

    // No manager and no row end alike, in an exception before any loading starts.
    const CharaMaster::Param* row = masterDataManager ? masterDataManager->GetRandomChara() : nullptr;
    if (!row)
        throw std::runtime_error("EnemyController " + std::to_string(id) + ": no character row to take");
    auto load = CharaControllerBase::Initialize(*row, holderTr);
    co_await load;

    // Placed only once the model and bullet are loaded; without a start point the enemy stays
    // where it is.
    if (startPosTr) {
        transform().SetPosition(startPosTr->position());
        transform().SetRotation(startPosTr->rotation());
    }
    // Last, so no target is listed before the enemy is loaded and in place.
    SubscribeTargetDetect();
}

void EnemyController::DrawDistanceToTarget() {
    distanceToTarget = eng::Random::Range(minDistanceToTarget, maxDistanceToTarget);
}

void EnemyController::SubscribeTargetDetect() {
    // Running this again must leave one pair of subscriptions, not add a second; with no area,
    // none are left.
    detectDisposable.Clear();
    eng::Collider* area = targetDetectCollider.get();
    if (!area) {
        eng::Log::Error("EnemyController on \"" + gameObject().name() + "\": no detection area");
        return;
    }
    TriggerRelay& relay = TriggerRelay::Of(area->gameObject());
    auto isCharacter = [](eng::Collider* const& other) {
        return other->gameObject().CompareTag("Character");
    };
    // Both handlers capture `this`, so they must not outlive the enemy: OnDestroy clears the group
    // that holds them.
    eng::AddTo(
        relay.OnTriggerEnterAsObservable().Where(isCharacter).Subscribe([this](eng::Collider* const& other) {
            ForgetGoneTargets();
            eng::GameObject* chara = &other->gameObject();
            const bool listed =
                std::any_of(targetCharaTrList.begin(), targetCharaTrList.end(),
                            [chara](const eng::Ref<eng::GameObject>& t) { return t.get() == chara; });
            // A character's root carries two body spheres, so the same object can be reported more
            // than once; it is listed and counted once.
            if (listed) return;
            targetCharaTrList.emplace_back(chara);
            ++detectingCount;
        }),
        detectDisposable);
    eng::AddTo(
        relay.OnTriggerExitAsObservable().Where(isCharacter).Subscribe([this](eng::Collider* const& other) {
            eng::GameObject* chara = &other->gameObject();
            auto it = std::find_if(targetCharaTrList.begin(), targetCharaTrList.end(),
                                   [chara](const eng::Ref<eng::GameObject>& t) { return t.get() == chara; });
            // Leaving without being listed must not lower the count, which moves in step with the
            // list.
            if (it != targetCharaTrList.end()) {
                targetCharaTrList.erase(it);
                --detectingCount;
            }
            ForgetGoneTargets();
        }),
        detectDisposable);
}

// A character destroyed inside the area never reports leaving it.
void EnemyController::ForgetGoneTargets() {
    // Keeps the order of the remaining targets, which matters because the front one is chased.
    const auto gone = std::remove_if(targetCharaTrList.begin(), targetCharaTrList.end(),
                                     [](const eng::Ref<eng::GameObject>& t) { return !t; });
    // Counted before the erase, while the tail is still there: with five entries and two gone,
    // `gone` stands at index 3 and the count drops by 2.
    detectingCount -= static_cast<int>(targetCharaTrList.end() - gone);
    targetCharaTrList.erase(gone, targetCharaTrList.end());
}

// The target is whoever has been listed longest. The list must not be empty, and the result is
// nullptr if that character has been destroyed, so ChaseTargetChara forgets the gone ones and
// checks for an empty list first.
eng::Transform* EnemyController::TargetCharaTr() const {
    eng::GameObject* first = targetCharaTrList.front().get();
    return first ? &first->transform() : nullptr;
}

bool EnemyController::IsCloseToRandomPos() const {
    return glm::distance(transform().position(), randomMovePos) <= minDistanceToRandomPos;
}

void EnemyController::Move(const eng::Vec3& toPos, bool isShoot) {
    const eng::Vec3 position = transform().position();
    const eng::Vec3 offset = toPos - position;
    const float length = glm::length(offset);
    // Standing exactly on the goal gives a zero direction instead of a division by zero.
    const eng::Vec3 d = length > 0 ? offset / length : eng::Vec3(0);
    // Turns the angle measured from +x into a yaw measured from +z, the way models face: a goal
    // along +z gives 90 - 90 = 0, one along +x gives 90 - 0 = 90. Height plays no part.
    const float heading = 90.0f - std::atan2(d.z, d.x) * RAD_TO_DEG;
    const eng::Quat target = eng::QuatFromEulerDegrees(0, heading, 0);
    eng::Transform& tr = transform();
    // Only part of the turn is made per call, and the step below follows the facing, not the goal,
    // so the enemy walks in a curve towards it.
    tr.SetRotation(Nlerp(tr.rotation(), target, Define::CHARA_RATION_LERP_RATE));

    // Forward along the rotation just set, worked out as the transform would (its parent's rotation,
    // which the turn leaves alone, times its own), without refreshing the whole pose for it.
    const eng::Transform* parent = tr.parent();
    const eng::Quat turned = parent ? parent->rotation() * tr.localRotation() : tr.localRotation();
    const float step = CharaMaster().MoveSpeed() * eng::Time::deltaTime();
    tr.SetPosition(position + turned * eng::Vec3(0, 0, 1) * step);
    eng::Animator* anim = CharaAnimator();
    // Scaled back to units per second: at speed 3 and 60 frames a second the step is 0.05, and
    // 0.05 * 60 gives 3 again.
    if (anim) anim->SetFloat("Speed", step * static_cast<float>(eng::Application::targetFrameRate()));

    if (BulletController* bullet = HeldBullet()) bullet->ChargeBullet(CharaMaster().ChargeSpeed());

    // Measured after the step. The distance is drawn afresh once an attack is asked for, so the
    // next one starts from a different range.
    if (isShoot && glm::distance(toPos, transform().position()) < distanceToTarget) {
        SendTrigger("Attacking");
        if (anim) anim->SetFloat("Speed", 0.0f);
        DrawDistanceToTarget();
    }
}

void EnemyController::ChaseTargetChara() {
    ForgetGoneTargets();
    if (targetCharaTrList.empty()) return;
    Move(TargetCharaTr()->position(), true);
}

eng::Task<> EnemyController::SetRandomMovePos() {
    // Taking a new number ends any older search still waiting: it compares its own number on its
    // next frame and stops.
    const unsigned search = ++randomMoveSearch;
    // Finishing does not promise a new position: a stopped search leaves `randomMovePos` as it
    // was.
    if (TryRandomMovePos() != RandomMoveSearch::Searching) co_return;
    auto rest = ContinueRandomMoveSearch(search);
    co_await rest;
}

void EnemyController::StartRandomMovePosSearch() {
    const unsigned search = ++randomMoveSearch;
    // Most first tries find ground, and then no task is needed at all.
    if (TryRandomMovePos() == RandomMoveSearch::Searching) ContinueRandomMoveSearch(search).Forget();
}

EnemyController::RandomMoveSearch EnemyController::TryRandomMovePos() {
    if (!MainGameModel::Instance()->IsInGameState()) return RandomMoveSearch::Stopped;
    // A dead enemy is never revived and never walks again: searching on while it falls would only cast.
    if (const ::Skirmora::InGameCharaData* data = InGameCharaRecord(); data && !data->IsAlive())
        return RandomMoveSearch::Stopped;
    eng::Vec2 u;
    // Redraws points outside the unit circle so the rest spread evenly over the disc: (0.9, 0.9)
    // gives 1.62 and is drawn again, (0.6, 0.6) gives 0.72 and stays, which with a radius of 5
    // means 3 units along each axis.
    do {
        u = eng::Vec2(eng::Random::Range(-1.0f, 1.0f), eng::Random::Range(-1.0f, 1.0f));
    } while (glm::dot(u, u) > 1.0f);
    const eng::Vec3 position = transform().position();
    const eng::Vec3 candidate(position.x + u.x * randomMoveRadius, position.y,
                              position.z + u.y * randomMoveRadius);
    if (!GroundBelow(candidate + eng::Vec3(0, RANDOM_POS_PROBE_HEIGHT, 0), RANDOM_POS_PROBE_DISTANCE))
        return RandomMoveSearch::Searching;
    randomMovePos = candidate;
    return RandomMoveSearch::Found;
}

// One more try a frame after the one that missed, until ground is found or a newer search starts.
eng::Task<> EnemyController::ContinueRandomMoveSearch(unsigned search) {
    const eng::CancellationToken token = gameObject().GetCancellationTokenOnDestroy();
    // Waits before trying, since the caller has already tried this frame. The number is compared
    // first, so an outdated search cannot overwrite the newer one's position.
    do {
        auto nextFrame = eng::NextFrame(token);
        co_await nextFrame;
    } while (search == randomMoveSearch && TryRandomMovePos() == RandomMoveSearch::Searching);
}

bool EnemyController::GroundBelow(const eng::Vec3& from, float distance) const {
    // Most probes land in the middle of a resting tile, where the cast could only say yes.
    if (const FieldController* f = field.get();
        f && f->RestingGround().SurelyHits(from, PROBE_RADIUS, distance))
        return true;
    // A layer keeps the number it was first given for the whole run.
    static const std::uint32_t fieldMask = eng::Physics::LayerMask("Field");
    eng::RaycastHit hit;
    return eng::Physics::SphereCast(from, PROBE_RADIUS, eng::Vec3(0, -1, 0), distance, fieldMask, hit);
}

bool EnemyController::IsAboveGround() const {
    return GroundBelow(transform().position(), GROUND_BELOW_DISTANCE);
}

void EnemyController::SetBackToStagePos() {
    const eng::Vec3 position = transform().position();
    for (int i = 0; i < 8; ++i) {
        // Eight directions, 45 degrees apart, starting at +x; i = 2 is 90 degrees, 3 units along
        // +z. The first with ground wins, and if none has any the old position is kept.
        const float angle = glm::radians(45.0f * static_cast<float>(i));
        const eng::Vec3 candidate(position.x + std::cos(angle) * BACK_TO_STAGE_DISTANCE, position.y,
                                  position.z + std::sin(angle) * BACK_TO_STAGE_DISTANCE);
        if (GroundBelow(candidate, GROUND_BELOW_DISTANCE)) {
            backToStagePos = eng::Vec3(candidate.x, 0, candidate.z);
            return;
        }
    }
}

void EnemyController::Die() {
    CharaControllerBase::Die();
    // This record is what makes TryRandomMovePos stop searching; there may be none before the
    // match has one.
    if (MainGameModel::CharaDataPtr data = InGameCharaData()) data->SetAlive(false);
    // Hides what hangs under the holder while the holder and the enemy itself stay active.
    if (eng::GameObject* holder = charaHolderTr.get())
        for (eng::Transform* child : holder->transform().children()) child->gameObject().SetActive(false);
}

void EnemyController::ReportBranch(const std::string& branch) {
    // Remembered even while tracing is off, so tracing switched on later first reports the next
    // change, not the current branch.
    if (branch == lastBranch) return;
    lastBranch.assign(branch);  // keeps its buffer, so after the longest name no branch change allocates
    if (!eng::Trace::Enabled()) return;
    eng::Trace::Emit("ai_branch", eng::Json{{"id", CharaId()}, {"branch", branch}});
}

void EnemyController::OnDestroy() {
    detectDisposable.Clear();
    CharaControllerBase::OnDestroy();
}

}  // namespace Skirmora

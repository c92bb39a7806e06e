// A computer character: the movement primitives, the target list and the ground probes its behaviour
// tree's nodes use; the tree itself decides what to do.
#pragma once
#include <string>
#include <vector>

#include "chara/CharaControllerBase.h"
#include "engine/core/async/Task.h"
#include "engine/core/physics/Colliders.h"
#include "engine/core/scene/Math.h"
#include "match/EnemyAi.h"

namespace Skirmora {

class FieldController;
class MasterDataManager;

class EnemyController : public CharaControllerBase {
public:
    // The ground probes: a sphere of this radius cast straight down, at most this far.
    static constexpr float PROBE_RADIUS = 0.25f;
    static constexpr float GROUND_BELOW_DISTANCE = 10.0f;
    static_assert(PROBE_RADIUS + GROUND_BELOW_DISTANCE <= FallingChara::DEEPEST_GROUND_PROBE,
                  "the field's reach floor must lie below every ground probe");

    // Set by the enemy's template; the defaults apply where a template does not set them.
    eng::Ref<eng::Collider> targetDetectCollider;
    float minDistanceToTarget = 3.0f;
    float maxDistanceToTarget = 4.0f;
    float randomMoveRadius = 5.0f;
    float minDistanceToRandomPos = 1.0f;
    // Where the random character row comes from; set by the manager before Initialize.
    const MasterDataManager* masterDataManager = nullptr;
    // The field fought on, whose resting tiles answer most ground probes without a cast; set by the
    // manager (without one every probe casts).
    eng::Ref<FieldController> field;

    // Takes a random row, loads it, stands on the start point and starts watching the detection area.
    // Fails when there is no row to take or a load fails.
    eng::Task<> Initialize(int charaId, EnemyAi enemyAi, eng::Transform* startPosTr,
                           eng::Transform* globalBulletHolderTr);

    // One step towards `toPos` along the way the enemy turns to; charges the held bullet and, when
    // `isShoot` and close enough, attacks.
    void Move(const eng::Vec3& toPos, bool isShoot);
    // Only while a target is in the area (the first one is read unchecked).
    void ChaseTargetChara();
    void MoveToRandomMovePos() { Move(randomMovePos, false); }
    void MoveToStagePos() { Move(backToStagePos, false); }
    // Searches, one try a frame while the match is on, for a walk target with ground under it. A new
    // search ends the one still running: an enemy off the ground would otherwise gather one more search
    // every time its tree enters the random walk.
    eng::Task<> SetRandomMovePos();
    // The same search, started and not awaited; the first try is made at once.
    void StartRandomMovePosSearch();
    // Ground on the "Field" layer within 10 units straight below.
    bool IsAboveGround() const;
    // The first of eight points 3 units around with ground below becomes the return point.
    void SetBackToStagePos();
    void Die() override;

    EnemyAi GetEnemyAi() const { return enemyAi; }
    // Characters in the area in order of entry, each once.
    const std::vector<eng::Ref<eng::GameObject>>& TargetCharaTrList() const { return targetCharaTrList; }
    int DetectingCount() const { return detectingCount; }
    bool IsTargetInArea() const { return detectingCount > 0; }
    // The earliest arrival still in the area; nullptr when that character's object is gone.
    eng::Transform* TargetCharaTr() const;
    const eng::Vec3& RandomMovePos() const { return randomMovePos; }
    const eng::Vec3& BackToStagePos() const { return backToStagePos; }
    bool IsCloseToRandomPos() const;
    float DistanceToTarget() const { return distanceToTarget; }
    void SetDistanceToTarget(float value) { distanceToTarget = value; }

    // Traces the branch the tree has just entered when it differs from the last one.
    void ReportBranch(const std::string& branch);

    void OnDestroy() override;
    std::string TypeName() const override { return "Skirmora::EnemyController"; }

private:
    enum class RandomMoveSearch { Found, Searching, Stopped };
    // One try of the search: stops outside the match or once the enemy is dead, else draws a point and
    // keeps it if ground is below.
    RandomMoveSearch TryRandomMovePos();
    eng::Task<> ContinueRandomMoveSearch(unsigned search);
    unsigned randomMoveSearch = 0;  // the newest search; older ones end at their next try
    void SubscribeTargetDetect();
    void DrawDistanceToTarget();

    void ForgetGoneTargets();
    // Ground on the "Field" layer within `distance` below `from`, as the probe's sphere cast finds it.
    bool GroundBelow(const eng::Vec3& from, float distance) const;

    std::vector<eng::Ref<eng::GameObject>> targetCharaTrList;
    EnemyAi enemyAi = EnemyAi::Weak;
    int detectingCount = 0;
    eng::Vec3 randomMovePos{0, 0, 0};
    eng::Vec3 backToStagePos{0, 0, 0};
    float distanceToTarget = 0.0f;
    std::string lastBranch;
    eng::CompositeDisposable detectDisposable;
};

}  // namespace Skirmora

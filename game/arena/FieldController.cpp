// The dropping schedule: tile k is warned at k × 45 / N seconds and sinks 5 s later; the last tile stays.
#include "arena/FieldController.h"

#include <algorithm>
#include <cmath>

#include "common/ReactiveHelpers.h"
#include "engine/core/base/Random.h"
#include "engine/core/base/Time.h"
#include "engine/core/base/Trace.h"
#include "engine/core/loop/Loop.h"
#include "engine/core/render/MeshRenderer.h"
#include "engine/core/rx/Sources.h"
#include "match/Define.h"

namespace Skirmora {
using namespace eng;

namespace {
// Fisher–Yates with the game's one generator, in place.
void Shuffle(std::vector<Ref<GameObject>>& items) {
    for (int i = static_cast<int>(items.size()) - 1; i > 0; --i)
        std::swap(items[static_cast<size_t>(i)], items[static_cast<size_t>(Random::Range(0, i + 1))]);
}
std::vector<Ref<GameObject>> Shuffled(std::vector<Ref<GameObject>> items) {
    Shuffle(items);
    return items;
}
}  // namespace

std::vector<Ref<GameObject>> FieldController::GroundGroup::RandomGroundTrs() const {
    return Shuffled(groundTrs);
}

void FieldController::Initialize() {
    totalGroundCount = 0;
    for (const auto& g : groundGroups) totalGroundCount += g.GroundCount();
    cautionMaterial = std::make_shared<Material>(cautionMaterialBase);
    shuffledStartPoints = Shuffled(startPointTrs);
    // Room for the largest group and for a warned tile's two materials, so the match itself allocates
    // nothing for them.
    size_t largestGroup = 0;
    for (const auto& g : groundGroups) largestGroup = std::max(largestGroup, g.groundTrs.size());
    droppingGroundTrs.clear();
    droppingGroundTrs.reserve(largestGroup);
    warnedMaterials.reserve(2);
    for (const auto& g : groundGroups)
        for (const Ref<GameObject>& tileRef : g.groundTrs)
            if (GameObject* tile = tileRef.get())
                if (auto* renderer = tile->GetComponent<MeshRenderer>()) renderer->ReserveMaterials(2);
    if (!groundGroups.empty()) ShuffleGroup(0);
}

void FieldController::ShuffleGroup(int groupIndex) {
    droppingGroundTrs = groundGroups[static_cast<size_t>(groupIndex)].groundTrs;
    Shuffle(droppingGroundTrs);
}

Transform* FieldController::PlayerStartPointTr() const {
    if (shuffledStartPoints.empty() || !shuffledStartPoints.front()) return nullptr;
    return &shuffledStartPoints.front()->transform();
}

std::vector<Transform*> FieldController::EnemyStartPointTrs() const {
    std::vector<Transform*> out;
    for (size_t i = 1; i < shuffledStartPoints.size(); ++i)
        if (GameObject* p = shuffledStartPoints[i].get()) out.push_back(&p->transform());
    return out;
}

// One per-frame step runs the whole schedule: each pending wait counts game time from the frame after it
// began, like a timer would, and the tiles sink every frame; StopDropping ends it by clearing `disposable`.
void FieldController::StartBattle() {
    cautions.clear();
    sinkingTiles.clear();
    cautions.reserve(static_cast<size_t>(totalGroundCount));
    sinkingTiles.reserve(static_cast<size_t>(totalGroundCount));
    dropPending = false;
    // Nothing has moved a tile since the field was loaded, and the physics has stepped since.
    restingGround.Build(*this);
    Ref<FieldController> self(this);
    disposable.Add(AddTo(EveryUpdate().Subscribe([self](const Unit&) {
        if (FieldController* f = self.get()) f->StepSchedule();
    }),
                         *this));
    DropGround();
}

void FieldController::StepSchedule() {
    // Tiles that began sinking this frame move from the next one on.
    SinkTiles();
    size_t kept = 0;
    for (size_t i = 0; i < cautions.size(); ++i) {
        Caution& c = cautions[i];
        if (c.wait.Advance(Define::GROUND_CAUTION_TIME)) {
            if (GameObject* tile = c.tile.get()) SinkGround(*tile);
            continue;
        }
        if (kept != i) cautions[kept] = std::move(c);
        ++kept;
    }
    cautions.resize(kept);
    if (dropPending && dropWait.Advance(Define::PLAY_TIME / static_cast<float>(totalGroundCount))) {
        dropPending = false;
        ++droppingGroundIndex;
        ++totalDroppedGroundCount;
        DropGround();
    }
}

// The tiles share a parent, so the frame's drop in its terms is worked out once, with the very product
// Transform::Translate takes for each tile: the positions come out bit for bit as a Translate would leave
// them.
void FieldController::SinkTiles() {
    const Vec3 worldDelta = Vec3(0, -1, 0) * Time::deltaTime() * Define::GROUND_DROP_SPEED;
    const float drop = -worldDelta.y;
    // Where nothing is drawn, a tile below reach is seen by nobody and read by nothing: it stays put.
    const bool onlyInReach = Loop::presentationSkipped();
    const Transform* deltaParent = nullptr;
    unsigned deltaParentStamp = 0;
    Vec3 localDelta = worldDelta;
    for (SinkingTile& sinking : sinkingTiles) {
        GameObject* t = sinking.tile.get();
        if (!t || (onlyInReach && !sinking.inReach)) continue;
        Transform& tr = t->transform();
        if (sinkingThePlainWay) {
            tr.Translate(worldDelta);
        } else if (const Transform* parent = tr.parent()) {
            if (parent != deltaParent || parent->worldStamp() != deltaParentStamp) {
                deltaParent = parent;
                deltaParentStamp = parent->worldStamp();
                localDelta = Vec3(parent->worldToLocalMatrix() * Vec4(worldDelta, 0));
            }
            tr.SetLocalPosition(tr.localPosition() + localDelta);
        } else {
            tr.SetLocalPosition(tr.localPosition() + worldDelta);
        }
        LeaveReachIfBelowFloor(sinking, drop);
    }
}

void FieldController::LeaveReachIfBelowFloor(SinkingTile& sinking, float drop) const {
    BoxCollider* box = sinking.box.get();
    if (!box) return;
    const Transform& tr = box->transform();
    const Transform* parent = tr.parent();
    const unsigned parentStamp = parent ? parent->worldStamp() : 0;
    // Still sure to be above: since the last exact look only this schedule moved the tile (one stamp a
    // frame), its parent stayed, the floor is the same and the tile has not sunk the slack it had.
    if (sinking.known && !sinkingThePlainWay && sinking.floorSeen == reachFloorY &&
        tr.localStamp() == sinking.localStampSeen + 1 && parentStamp == sinking.parentStampSeen) {
        sinking.localStampSeen = tr.localStamp();
        sinking.sureDrop -= drop;
        if (sinking.sureDrop >= 0.0f) return;
    }
    const float top = tr.TransformPoint(box->center() + Vec3(0, box->size().y * 0.5f, 0)).y;
    if (top >= reachFloorY) {
        // The margin covers far more than the rounding of a few hundred frames of moves and reads.
        const float margin = 0.01f + 1e-4f * std::abs(top);
        sinking.known = true;
        sinking.sureDrop = (top - reachFloorY) - margin;
        sinking.floorSeen = reachFloorY;
        sinking.localStampSeen = tr.localStamp();
        sinking.parentStampSeen = parentStamp;
        return;
    }
    box->SetEnabled(false);
    sinking.box = nullptr;
    sinking.inReach = false;
    ++groundChanges;
}

void FieldController::DropGround() {
    if (totalGroundCount <= totalDroppedGroundCount + 1) return;  // the last tile never drops
    // An empty group is skipped rather than read past its end.
    while (droppingGroundIndex >= static_cast<int>(droppingGroundTrs.size())) {
        if (droppingGroupIndex + 1 >= static_cast<int>(groundGroups.size())) return;
        ++droppingGroupIndex;
        ShuffleGroup(droppingGroupIndex);
        droppingGroundIndex = 0;
    }
    if (GameObject* tile = droppingGroundTrs[static_cast<size_t>(droppingGroundIndex)].get())
        WarnGround(*tile);
    dropPending = true;
    dropWait.Start();
}

void FieldController::WarnGround(GameObject& tile) {
    ++groundChanges;
    if (auto* renderer = tile.GetComponent<MeshRenderer>()) {
        const auto& list = renderer->materials();
        warnedMaterials.clear();
        if (!list.empty()) warnedMaterials.push_back(list.front());
        warnedMaterials.push_back(cautionMaterial);
        renderer->SetMaterials(warnedMaterials);
        // Held by the tile alone from here on.
        warnedMaterials.clear();
    }
    if (Trace::Enabled()) Trace::Emit("tile_warned", {{"tile", tile.name()}});
    Caution caution{Ref<GameObject>(&tile), {}};
    caution.wait.Start();
    cautions.push_back(caution);
}

void FieldController::SinkGround(GameObject& tile) {
    ++groundChanges;
    if (Trace::Enabled()) Trace::Emit("tile_sinking", {{"tile", tile.name()}});
    sinkingTiles.push_back({Ref<GameObject>(&tile), Ref<BoxCollider>(tile.GetComponent<BoxCollider>())});
}

}  // namespace Skirmora

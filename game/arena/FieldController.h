// A field: its start points and ordered ground groups, and the schedule that warns and sinks one tile
// after another so the arena shrinks through the match.
#pragma once
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "arena/GroundIndex.h"
#include "common/FrameWait.h"
#include "engine/core/physics/Colliders.h"
#include "engine/core/render/Material.h"
#include "engine/core/rx/Subscription.h"
#include "engine/core/scene/GameObject.h"

namespace Skirmora {

class FieldController : public eng::Component {
public:
    struct GroundGroup {
        std::vector<eng::Ref<eng::GameObject>> groundTrs;
        int GroundCount() const { return static_cast<int>(groundTrs.size()); }
        // The same tiles in a fresh uniformly random order (every call shuffles anew).
        std::vector<eng::Ref<eng::GameObject>> RandomGroundTrs() const;
    };

    // Set by the field's template.
    std::vector<eng::Ref<eng::GameObject>> startPointTrs;
    std::vector<GroundGroup> groundGroups;
    eng::Material cautionMaterialBase;

    void Initialize();
    void StartBattle();
    // Cancels pending warnings and drops; tiles sinking now stop where they are.
    void StopDropping() { disposable.Clear(); }
    // Below this height nothing alive stands on, meets or probes a tile (set by the field manager from
    // the dead area and the characters' downward probes): a sinking tile whose top passes it keeps
    // sinking in sight but stops colliding, so the physics no longer moves it every step.
    void SetReachFloor(float y) { reachFloorY = y; }
    float ReachFloor() const { return reachFloorY; }
    // The sinking tiles take two shortcuts: the frame's drop is turned into the tiles' parent's terms once
    // for all of them, and a tile's top is found exactly only once it may have come near the reach floor
    // (until then the drop since the last exact look is known to leave it above). This turns both off:
    // each tile is translated on its own and looked at every frame, the plain way the shortcuts must
    // always agree with bit for bit.
    void SetSinkingThePlainWay(bool plain) { sinkingThePlainWay = plain; }

    eng::Transform* PlayerStartPointTr() const;
    std::vector<eng::Transform*> EnemyStartPointTrs() const;
    int TotalGroundCount() const { return totalGroundCount; }
    // Rises whenever a tile is warned, starts sinking or leaves reach: a reader that remembers the tiles
    // as they were need only look again at the warned ones (the only ones that move) until it changes.
    unsigned GroundChangeCount() const { return groundChanges; }
    const std::shared_ptr<eng::Material>& CautionMaterial() const { return cautionMaterial; }
    // The tiles as they rested when the battle started; a tile that moved since is not in it.
    const GroundIndex& RestingGround() const { return restingGround; }

    void OnDestroy() override {
        disposable.Clear();
        restingGround.Clear();
    }

private:
    // A sinking tile, with its collider while the tile is still within reach.
    struct SinkingTile {
        eng::Ref<eng::GameObject> tile;
        eng::Ref<eng::BoxCollider> box;
        bool inReach = true;  // false once its top passed the reach floor
        // What is known since the last exact look at the top: how much further the tile may sink and
        // still be above the floor, against which floor, and the stamps the tile and its parent had
        // then (only this schedule moving the tile keeps the knowledge good).
        bool known = false;
        float sureDrop = 0.0f;
        float floorSeen = 0.0f;
        unsigned localStampSeen = 0;
        unsigned parentStampSeen = 0;
    };
    // A warned tile waiting out its caution time.
    struct Caution {
        eng::Ref<eng::GameObject> tile;
        CommonLibrary::FrameWait wait;
    };

    void StepSchedule();
    void ShuffleGroup(int groupIndex);
    void DropGround();
    void WarnGround(eng::GameObject& tile);
    void SinkGround(eng::GameObject& tile);
    void SinkTiles();
    void LeaveReachIfBelowFloor(SinkingTile& sinking, float drop) const;

    std::vector<eng::Ref<eng::GameObject>> shuffledStartPoints;
    std::vector<eng::Ref<eng::GameObject>> droppingGroundTrs;
    int totalGroundCount = 0;
    int totalDroppedGroundCount = 0;
    mutable unsigned groundChanges = 0;
    std::shared_ptr<eng::Material> cautionMaterial;
    int droppingGroupIndex = 0;
    int droppingGroundIndex = 0;
    // The per-frame step of the schedule; clearing it stops every warning, drop and sinking tile.
    eng::CompositeDisposable disposable;
    bool dropPending = false;
    CommonLibrary::FrameWait dropWait;
    std::vector<Caution> cautions;
    std::vector<SinkingTile> sinkingTiles;
    float reachFloorY = -std::numeric_limits<float>::infinity();
    bool sinkingThePlainWay = false;
    // A warned tile's materials, built here and copied into the tile's renderer.
    std::vector<std::shared_ptr<eng::Material>> warnedMaterials;
    GroundIndex restingGround;
};

}  // namespace Skirmora

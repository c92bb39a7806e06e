// The dropping schedule: tile k is warned at k × 45 / N seconds and sinks 5 s later; the last tile stays.
#include "arena/FieldController.h"

#include "common/ReactiveHelpers.h"
#include "engine/core/base/Random.h"
#include "engine/core/base/Time.h"
#include "engine/core/base/Trace.h"
#include "engine/core/render/MeshRenderer.h"
#include "engine/core/rx/Sources.h"
#include "match/Define.h"

namespace Skirmora {
using namespace eng;

namespace {
// Fisher–Yates with the game's one generator.
std::vector<Ref<GameObject>> Shuffled(std::vector<Ref<GameObject>> items) {
    for (int i = static_cast<int>(items.size()) - 1; i > 0; --i) std::swap(items[static_cast<size_t>(i)], items[static_cast<size_t>(Random::Range(0, i + 1))]);
    return items;
}
}  // namespace

std::vector<Ref<GameObject>> FieldController::GroundGroup::RandomGroundTrs() const { return Shuffled(groundTrs); }

void FieldController::Initialize() {
    totalGroundCount = 0;
    for (const auto& g : groundGroups) totalGroundCount += g.GroundCount();
    cautionMaterial = std::make_shared<Material>(cautionMaterialBase);
    shuffledStartPoints = Shuffled(startPointTrs);
    droppingGroundTrs = groundGroups.empty() ? std::vector<Ref<GameObject>>{} : groundGroups[0].RandomGroundTrs();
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

void FieldController::StartBattle() { DropGround(); }

void FieldController::DropGround() {
    if (totalGroundCount <= totalDroppedGroundCount + 1) return;  // the last tile never drops
    // An empty group is skipped rather than read past its end.
    while (droppingGroundIndex >= static_cast<int>(droppingGroundTrs.size())) {
        if (droppingGroupIndex + 1 >= static_cast<int>(groundGroups.size())) return;
        ++droppingGroupIndex;
        droppingGroundTrs = groundGroups[static_cast<size_t>(droppingGroupIndex)].RandomGroundTrs();
        droppingGroundIndex = 0;
    }
    if (GameObject* tile = droppingGroundTrs[static_cast<size_t>(droppingGroundIndex)].get()) WarnGround(*tile);
    const float interval = Define::PLAY_TIME / static_cast<float>(totalGroundCount);
    Ref<FieldController> self(this);
    disposable.Add(CommonLibrary::DelayTime(*this, interval).Subscribe([self](const Unit&) {
        FieldController* f = self.get();
        if (!f) return;
        ++f->droppingGroundIndex;
        ++f->totalDroppedGroundCount;
        f->DropGround();
    }));
}

void FieldController::WarnGround(GameObject& tile) {
    if (auto* renderer = tile.GetComponent<MeshRenderer>()) {
        auto list = renderer->materials();
        std::vector<std::shared_ptr<Material>> warned;
        if (!list.empty()) warned.push_back(list.front());
        warned.push_back(cautionMaterial);
        renderer->SetMaterials(warned);
    }
    Trace::Emit("tile_warned", {{"tile", tile.name()}});
    Ref<GameObject> tileRef(&tile);
    Ref<FieldController> self(this);
    disposable.Add(CommonLibrary::DelayTime(*this, Define::GROUND_CAUTION_TIME).Subscribe([self, tileRef](const Unit&) {
        if (self && tileRef) self->SinkGround(*tileRef);
    }));
}

void FieldController::SinkGround(GameObject& tile) {
    Trace::Emit("tile_sinking", {{"tile", tile.name()}});
    Ref<GameObject> tileRef(&tile);
    disposable.Add(AddTo(EveryUpdate().Subscribe([tileRef](const Unit&) {
        if (GameObject* t = tileRef.get())
            t->transform().Translate(Vec3(0, -1, 0) * Time::deltaTime() * Define::GROUND_DROP_SPEED);
    }), tile));
}

}  // namespace Skirmora

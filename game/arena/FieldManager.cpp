// The field's load by address, its placement under the holder, the dead area's kills, and the release.
#include "arena/FieldManager.h"

#include <limits>
#include <stdexcept>
#include <vector>

#include "arena/FallingChara.h"
#include "common/GameLayers.h"
#include "common/TriggerRelay.h"
#include "engine/core/base/Trace.h"
#include "engine/core/rx/Observable.h"
#include "engine/core/rx/Sources.h"
#include "match/MainGameModel.h"

namespace Skirmora {

// Puts one field in play, then follows the characters that fall out of it. Initialize empties the
// holder, picks a table row, instantiates its template and gives the new controller the reach
// floor before it subscribes to the dead area. A character entering that trigger is told to die
// and, if it then counts as out, joins `falling`; StepFalling drops it from the simulation once it
// is below the same floor. Build wires the holder, tables and dead area that the rest reads.
eng::Task<> FieldManager::Initialize() {
    eng::GameObject* holder = fieldHolderTr.get();
    if (holder) {
        // Walks a copy of the child list, so destroying a child cannot disturb the loop.
        const std::vector<eng::Transform*> old = holder->transform().children();
        for (eng::Transform* child : old) eng::GameObject::DestroyImmediate(&child->gameObject());
    }
    const FieldMaster::Param* row = masterData ? masterData->GetRandomField() : nullptr;
    // A forced name that no row carries leaves the random pick standing.
    if (masterData && !forcedField.empty())
        for (const auto& r : masterData->FieldMaster())
            if (r.ResourceName() == forcedField) row = &r;
    if (!row) throw std::runtime_error("FieldManager: the field table has no row to pick");

    if (fieldCommand) fieldCommand->Release(false);
    fieldCommand.emplace(ResourceType::Field, row->ResourceName());
    auto load = fieldCommand->Load(&gameObject());
    std::shared_ptr<eng::ObjectTemplate> field = co_await load;

    eng::GameObject* instance = field->Instantiate(holder ? &holder->transform() : &transform());
    fieldController = instance ? instance->GetComponent<::Skirmora::FieldController>() : nullptr;
    if (!fieldController)
        throw std::runtime_error("FieldManager: \"" + row->ResourceName() + "\" has no field controller");
    fieldController->Initialize();
    // One height serves both sides: sinking tiles stop colliding below it and StepFalling lets
    // characters go below it.
    reachFloor = ReachFloor();
    fieldController->SetReachFloor(reachFloor);
    eng::Trace::Emit("field", eng::Json{{"resource", row->ResourceName()},
                                        {"tiles", fieldController->TotalGroundCount()},
                                        {"startPoints", fieldController->startPointTrs.size()}});
    SubscribeDeadArea();
}

// A living character is above the dead area (a step at most into it), and its probes reach down from
// there; a step's fall is allowed for on top.
float FieldManager::ReachFloor() const {
    constexpr float MARGIN = 1.0f;
    const auto* area = dynamic_cast<const eng::BoxCollider*>(deadAreaCollider.get());
    // Without a box the floor is minus infinity, which no height is below, so a fallen character
    // stays listed until its component is gone.
    if (!area) return -std::numeric_limits<float>::infinity();
    // With the default shape and an unmoved, unscaled area the top is -6 + 4 * 0.5 = -4.
    const float top =
        area->transform().TransformPoint(area->center() + eng::Vec3(0, area->size().y * 0.5f, 0)).y;
    return top - FallingChara::DEEPEST_GROUND_PROBE - MARGIN;
}

void FieldManager::SubscribeDeadArea() {
    if (isDeadAreaSubscribed) return;
    eng::Collider* deadArea = deadAreaCollider.get();
    if (!deadArea) return;
    // Set only once a collider is found, so a repeated Initialize does not subscribe twice, yet
    // one that found no collider can be followed by one that does.
    isDeadAreaSubscribed = true;
    // Works in every match state; Die ignores a character that is already dead or has no record.
    eng::Ref<FieldManager> self(this);
    eng::AddTo(TriggerRelay::Of(deadArea->gameObject())
                   .OnTriggerEnterAsObservable()
                   .Subscribe([self](eng::Collider* const& other) {
                       eng::GameObject& object = other->gameObject();
                       if (!object.CompareTag("Character")) return;
                       auto* chara = object.GetComponent<FallingChara>();
                       if (!chara) return;
                       // Die has to come before WatchFalling, which turns away a character that is
                       // not out yet.
                       chara->Die();
                       if (FieldManager* manager = self.get()) manager->WatchFalling(object);
                   }),
               *this);
    eng::AddTo(eng::EveryUpdate().Subscribe([self](const eng::Unit&) {
        if (FieldManager* manager = self.get()) manager->StepFalling();
    }),
               *this);
}

void FieldManager::WatchFalling(eng::GameObject& chara) {
    FallingChara* falls = chara.GetComponent<FallingChara>();
    if (!falls || !falls->IsOut()) return;  // not taken out: no record, or not dead by this entry
    // The Ref to the component tells when the character is gone, which the bare `falls` pointer
    // cannot.
    auto* component = dynamic_cast<eng::Component*>(falls);
    for (const Falling& f : falling)
        if (f.component.get() == component) return;
    falling.push_back({eng::Ref<eng::Component>(component), falls});
}

void FieldManager::StepFalling() {
    std::erase_if(falling, [this](const Falling& f) {
        eng::Component* component = f.component.get();
        // Checked before `falls` is touched, since that pointer is good only while the component
        // lives.
        if (!component) return true;
        if (component->transform().position().y >= reachFloor) return false;
        // Runs once per entry, because returning true erases it.
        f.falls->LeaveSimulation();
        return true;
    });
}

void FieldManager::OnDestroy() {
    if (fieldCommand) fieldCommand->Release(true);
}

FieldManager* FieldManager::Build(eng::Transform* parent, const MasterDataManager* masterData,
                                  const DeadAreaShape& deadArea) {
    auto* root = eng::GameObject::Create("FieldManager", parent);
    auto* manager = root->AddComponent<FieldManager>();
    manager->masterData = masterData;
    manager->falling.reserve(16);  // a whole roster falling at once still allocates nothing mid-match
    manager->fieldHolderTr = eng::GameObject::Create("FieldHolder", &root->transform());
    auto* area = eng::GameObject::Create("DeadArea", &root->transform());
    area->SetLayer(GameLayers::DeadArea());
    auto* box = area->AddComponent<eng::BoxCollider>();
    box->SetIsTrigger(true);
    box->SetCenter(deadArea.center);
    box->SetSize(deadArea.size);
    manager->deadAreaCollider = box;
    return manager;
}

}  // namespace Skirmora

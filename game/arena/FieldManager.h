// Loads the match's random field under the field holder and owns the dead area below it.
#pragma once
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "arena/FallingChara.h"
#include "arena/FieldController.h"
#include "engine/core/assets/ObjectTemplate.h"
#include "engine/core/async/Task.h"
#include "engine/core/physics/Colliders.h"
#include "engine/core/scene/Component.h"
#include "engine/core/scene/Math.h"
#include "master/MasterDataManager.h"
#include "resource/ResourceCommand.h"

namespace Skirmora {

class FieldManager : public eng::Component {
public:
    // Where the dead area lies: a box trigger well below the tiles' tops (y = 0) and wider than the
    // largest field, thick enough that a fast fall cannot pass through it between two physics steps.
    struct DeadAreaShape {
        eng::Vec3 center{0, -6, 0};
        eng::Vec3 size{200, 4, 200};
    };

    // Set by Build (what an editor would hold).
    eng::Ref<eng::GameObject> fieldHolderTr;
    eng::Ref<eng::Collider> deadAreaCollider;
    // The tables the field is picked from.
    const MasterDataManager* masterData = nullptr;

    // A field address every match is played on instead of a random row (benchmarks, --field).
    static inline std::string forcedField;

    // The field made by Initialize; nullptr before.
    ::Skirmora::FieldController* FieldController() const { return fieldController.get(); }

    // Replaces whatever is under the holder with a random field from the table and starts watching the
    // dead area. Fails when the table is empty, the load fails or the template has no field controller.
    eng::Task<> Initialize();

    void OnDestroy() override;
    std::string TypeName() const override { return "Skirmora::FieldManager"; }

    // A "FieldManager" object under `parent` with a "FieldHolder" child and a "DeadArea" child carrying
    // the trigger.
    static FieldManager* Build(eng::Transform* parent, const MasterDataManager* masterData,
                               const DeadAreaShape& deadArea);
    static FieldManager* Build(eng::Transform* parent, const MasterDataManager* masterData) {
        return Build(parent, masterData, DeadAreaShape{});
    }

private:
    void SubscribeDeadArea();
    float ReachFloor() const;
    // The dead the area took, each until it has fallen past the reach floor and left the simulation.
    void WatchFalling(eng::GameObject& chara);
    void StepFalling();

    eng::Ref<::Skirmora::FieldController> fieldController;
    std::optional<ResourceCommand<eng::ObjectTemplate>> fieldCommand;
    bool isDeadAreaSubscribed = false;
    // Characters taken out that are still falling within reach.
    // Each by the part that falls, found once: the fighter component lives as long as its object.
    struct Falling {
        eng::Ref<eng::Component> component;  // the fighter component that is `falls`
        FallingChara* falls = nullptr;
    };
    std::vector<Falling> falling;
    float reachFloor = -std::numeric_limits<float>::infinity();
};

}  // namespace Skirmora

// Spawns one computer character per enemy start point of the field, with a level drawn from the play
// count, a random character and a random name, and starts them with the match.
#pragma once
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "arena/FieldController.h"
#include "chara/EnemyController.h"
#include "chara/EnemyTemplate.h"
#include "engine/core/ai/BehaviourTree.h"
#include "engine/core/async/Task.h"
#include "engine/core/scene/Component.h"

namespace Skirmora {

class MasterDataManager;

class EnemyManager : public eng::Component {
public:
    // Set in the scene: the node that takes fired bullets, the three levels' template addresses and the
    // master tables the random rows and names come from.
    eng::Ref<eng::GameObject> globalBulletHolderTr;
    std::string weakEnemyTemplate = "Enemy/Weak";
    std::string normalEnemyTemplate = "Enemy/Normal";
    std::string strongEnemyTemplate = "Enemy/Strong";
    const MasterDataManager* masterDataManager = nullptr;

    // Teaches the asset store the "enemy" kind and the tree registry the enemy nodes; once at start-up,
    // before any tree file is loaded.
    static void RegisterContent();
    // When set, every enemy plays this level whatever the play count drew (the pilot's measurements of
    // one level at a time); the draw is still made, so a seed plays the same fields and characters.
    static inline std::optional<EnemyAi> forcedLevel;

    // Loads the three templates and their trees, then creates the enemies one after the other with ids
    // 2, 3, … in the order of the field's enemy start points. A failed load fails the task; enemies
    // made before it stay.
    eng::Task<> Initialize(FieldController* fieldController);
    // Each enemy in spawn order leaves Idle, then gets its name label (when the HUD exists).
    void StartBattle();

    FieldController* Field() const { return fieldController.get(); }
    const std::vector<eng::Ref<EnemyController>>& EnemyList() const { return enemyList; }

    void OnDestroy() override;
    std::string TypeName() const override { return "Skirmora::EnemyManager"; }

private:
    struct LoadedLevel {
        std::shared_ptr<EnemyTemplate> enemyTemplate;
        std::shared_ptr<eng::BehaviourTree> tree;
    };
    eng::Task<> LoadTemplates();
    void ReleaseTemplates();
    const LoadedLevel& Level(EnemyAi enemyAi) const;

    eng::Ref<FieldController> fieldController;
    std::vector<eng::Ref<EnemyController>> enemyList;
    std::array<LoadedLevel, 3> levels;
};

}  // namespace Skirmora

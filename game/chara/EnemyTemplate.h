// The "enemy" asset kind: one level's editor values (assets/enemy/<Level>.json) and the address of its
// behaviour tree; builds the enemy's scene object once the tree is loaded.
#pragma once
#include <memory>
#include <string>

#include "chara/EnemyController.h"
#include "engine/core/ai/BehaviourTree.h"
#include "engine/core/assets/AssetStore.h"

namespace Skirmora {

// An enemy file reads
//   {"tree": "AI/Weak", "targetDetectRadius": 5, "minDistanceToTarget": 3, "maxDistanceToTarget": 4,
//    "randomMoveRadius": 5, "minDistanceToRandomPos": 1}
// "tree" and "targetDetectRadius" are required; the other values default to the controller's.
class EnemyTemplate {
public:
    static constexpr const char* KIND = "enemy";
    // Name of the detection area's node under the enemy's root.
    static constexpr const char* TARGET_DETECT_AREA = "TargetDetectArea";
    // Physics layer of the detection area, which meets neither the tiles nor other detection areas.
    static constexpr const char* TARGET_DETECT_LAYER = "TargetDetect";

    std::string name;
    std::string treeAddress;
    // Radius of the detection sphere, centred at the body's middle.
    float targetDetectRadius = 0.0f;
    float minDistanceToTarget = 3.0f;
    float maxDistanceToTarget = 4.0f;
    float randomMoveRadius = 5.0f;
    float minDistanceToRandomPos = 1.0f;

    // A malformed file throws std::runtime_error naming `sourceName` and the key at fault.
    static std::shared_ptr<EnemyTemplate> Parse(const std::string& bytes, const std::string& sourceName);
    static void RegisterAssetKind();

    // A new enemy under `parent` (local placement at its origin) carrying these values and running `tree`.
    EnemyController* Instantiate(eng::Transform* parent,
                                 std::shared_ptr<const eng::BehaviourTree> tree) const;
};

}  // namespace Skirmora

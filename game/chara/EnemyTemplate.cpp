// Reading and checking an enemy file, and building the enemy object: the character rig, the detection
// area and the tree runner.
#include "chara/EnemyTemplate.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "chara/CharaRig.h"
#include "common/GameLayers.h"
#include "engine/core/ai/BehaviourTreeRunner.h"
#include "engine/core/base/JsonReader.h"
#include "engine/core/physics/Colliders.h"
#include "engine/core/physics/Physics.h"

namespace Skirmora {

namespace {
using Json = nlohmann::ordered_json;

// Turns an enemy file into checked values, and those values into a scene object. The asset store
// calls Parse through the registered kind; Parse throws on the first fault, so a template it
// returns has a tree address, a detection radius above 0 and a minimum distance no greater than
// the maximum. Instantiate relies on that and copies the numbers without testing them. It must run
// before EnemyController::Initialize, which starts watching the detection area built here.
float PositiveNumber(const Json& doc, const char* key, const std::string& source) {
    const Json& v = doc[key];
    float number = 0.0f;
    if (!eng::JsonReader::Float(v, number) || number <= 0)
        throw std::runtime_error(source + ": \"" + key + "\" must be a number above 0, got " + v.dump());
    return number;
}
}  // namespace

std::shared_ptr<EnemyTemplate> EnemyTemplate::Parse(const std::string& bytes, const std::string& sourceName) {
    Json doc;
    try {
        doc = eng::JsonReader::Parse(bytes);
    } catch (const eng::JsonReader::Error& e) {
        // Callers get one exception type, std::runtime_error, with the file's name in front.
        throw std::runtime_error(sourceName + ": not valid JSON: " + e.what());
    }
    if (!doc.is_object()) throw std::runtime_error(sourceName + ": an enemy file holds one object");
    auto result = std::make_shared<EnemyTemplate>();
    result->name = sourceName;
    // Walks the keys present instead of asking for the known ones, so a misspelt key is an error
    // and not a silently kept default.
    for (const auto& [key, value] : doc.items()) {
        if (key == "tree") {
            if (!value.is_string() || value.get<std::string>().empty())
                throw std::runtime_error(sourceName + ": \"tree\" must be the address of a behaviour tree");
            result->treeAddress = value.get<std::string>();
        } else if (key == "targetDetectRadius") {
            result->targetDetectRadius = PositiveNumber(doc, "targetDetectRadius", sourceName);
        } else if (key == "minDistanceToTarget") {
            result->minDistanceToTarget = PositiveNumber(doc, "minDistanceToTarget", sourceName);
        } else if (key == "maxDistanceToTarget") {
            result->maxDistanceToTarget = PositiveNumber(doc, "maxDistanceToTarget", sourceName);
        } else if (key == "randomMoveRadius") {
            result->randomMoveRadius = PositiveNumber(doc, "randomMoveRadius", sourceName);
        } else if (key == "minDistanceToRandomPos") {
            result->minDistanceToRandomPos = PositiveNumber(doc, "minDistanceToRandomPos", sourceName);
        } else {
            throw std::runtime_error(sourceName + ": unknown key \"" + key + "\"");
        }
    }
    if (result->treeAddress.empty()) throw std::runtime_error(sourceName + ": missing \"tree\"");
    // PositiveNumber accepts nothing at or below 0, so the initial 0 can only mean that the key
    // was absent.
    if (result->targetDetectRadius <= 0)
        throw std::runtime_error(sourceName + ": missing \"targetDetectRadius\"");
    // Compared after the loop because keys come in any order and either may be left out: a file
    // giving only a minimum of 5 meets the default maximum of 4 and fails. Equal values pass.
    if (result->minDistanceToTarget > result->maxDistanceToTarget)
        throw std::runtime_error(sourceName + ": \"minDistanceToTarget\" is above \"maxDistanceToTarget\"");
    return result;
}

void EnemyTemplate::RegisterAssetKind() {
    eng::AssetStore::RegisterKind<EnemyTemplate>(
        KIND, [](const std::string& bytes, const eng::AssetStore::AssetInfo& info) {
            return Parse(bytes, info.file);
        });
}

EnemyController* EnemyTemplate::Instantiate(eng::Transform* parent,
                                            std::shared_ptr<const eng::BehaviourTree> tree) const {
    const CharaRig::Shape shape;
    EnemyController* enemy = CharaRig::Build<EnemyController>("Enemy", parent, shape);
    enemy->minDistanceToTarget = minDistanceToTarget;
    enemy->maxDistanceToTarget = maxDistanceToTarget;
    enemy->randomMoveRadius = randomMoveRadius;
    enemy->minDistanceToRandomPos = minDistanceToRandomPos;

    eng::GameObject* area = eng::GameObject::Create(TARGET_DETECT_AREA, &enemy->transform());
    area->SetLayer(GameLayers::TargetDetect());  // only characters count as targets
    auto* sphere = area->AddComponent<eng::SphereCollider>();
    sphere->SetIsTrigger(true);
    sphere->SetRadius(targetDetectRadius);
    // Raised by half the body height: a bodyHeight of 1.6 would put the centre 0.8 above the
    // area's node.
    sphere->SetCenter(eng::Vec3(0, shape.bodyHeight * 0.5f, 0));
    enemy->targetDetectCollider = sphere;

    auto* runner = enemy->gameObject().AddComponent<eng::BehaviourTreeRunner>();
    // The tree is const and shared: EnemyManager hands the same one to every enemy of a level, and
    // moving the parameter leaves the caller's handle intact.
    runner->SetTree(std::move(tree));
    return enemy;
}

}  // namespace Skirmora

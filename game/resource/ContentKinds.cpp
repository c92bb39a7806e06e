// The content kinds the catalog names: character models, bullets, field layouts and behaviour trees.
#include "resource/ContentKinds.h"

#include "arena/FieldTemplates.h"
#include "chara/BulletTemplates.h"
#include "chara/ModelTemplates.h"
#include "engine/core/ai/BehaviourTree.h"

namespace Skirmora {

void ContentKinds::Register() {
    ModelTemplates::Register();
    BulletTemplates::Register();
    FieldTemplates::Register();
    eng::BehaviourTree::RegisterAssetKind();
}

}  // namespace Skirmora

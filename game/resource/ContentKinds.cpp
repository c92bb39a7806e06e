// The content kinds the catalog names: character models, bullets, field layouts, behaviour trees and themes.
#include "resource/ContentKinds.h"

#include "arena/FieldTemplates.h"
#include "chara/BulletTemplates.h"
#include "chara/ModelTemplates.h"
#include "engine/core/ai/BehaviourTree.h"
#include "sound/SoundFiles.h"

namespace Skirmora {

void ContentKinds::Register() {
    ModelTemplates::Register();
    BulletTemplates::Register();
    FieldTemplates::Register();
    eng::BehaviourTree::RegisterAssetKind();
    CommonLibrary::SoundFiles::Register();
}

}  // namespace Skirmora

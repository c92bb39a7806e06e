// The content kinds the catalog names: character models and field layouts.
#include "resource/ContentKinds.h"

#include "arena/FieldTemplates.h"
#include "chara/ModelTemplates.h"

namespace Skirmora {

void ContentKinds::Register() {
    ModelTemplates::Register();
    FieldTemplates::Register();
}

}  // namespace Skirmora

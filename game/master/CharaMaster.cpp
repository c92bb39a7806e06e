// Column list of the character table.
#include "master/CharaMaster.h"

#include "master/MasterTableLoader.h"

namespace Skirmora {

// Builds the column list once, on the first call, and returns the same vector by reference
// afterwards; LoadFromAssets leaves reading the table to MasterTableLoader.
const std::vector<MasterColumn<CharaMaster::Param>>& CharaMaster::Param::Columns() {
    static const std::vector<MasterColumn<Param>> columns = {
        SKIRMORA_CHARA_MASTER_COLUMNS(SKIRMORA_MASTER_COLUMN)};
    return columns;
}

CharaMaster CharaMaster::LoadFromAssets() { return MasterTableLoader::Load<CharaMaster>(ASSET_PATH); }

}  // namespace Skirmora

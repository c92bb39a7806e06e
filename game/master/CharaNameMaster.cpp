// Column list of the computer-character name table.
#include "master/CharaNameMaster.h"

#include "master/MasterTableLoader.h"

namespace Skirmora {

// Expands the one-column name list into the rules and field targets with which the shared loader
// checks the CSV and fills param row by row.
const std::vector<MasterColumn<CharaNameMaster::Param>>& CharaNameMaster::Param::Columns() {
    static const std::vector<MasterColumn<Param>> columns = {
        SKIRMORA_CHARA_NAME_MASTER_COLUMNS(SKIRMORA_MASTER_COLUMN)};
    return columns;
}

CharaNameMaster CharaNameMaster::LoadFromAssets() {
    return MasterTableLoader::Load<CharaNameMaster>(ASSET_PATH);
}

}  // namespace Skirmora

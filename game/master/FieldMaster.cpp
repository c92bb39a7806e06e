// Column list of the arena table.
#include "master/FieldMaster.h"

#include "master/MasterTableLoader.h"

namespace Skirmora {

// Pairs each arena column with the row field it fills, so that the shared loader can check the CSV
// and build the rows.
const std::vector<MasterColumn<FieldMaster::Param>>& FieldMaster::Param::Columns() {
    static const std::vector<MasterColumn<Param>> columns = {
        SKIRMORA_FIELD_MASTER_COLUMNS(SKIRMORA_MASTER_COLUMN)};
    return columns;
}

FieldMaster FieldMaster::LoadFromAssets() { return MasterTableLoader::Load<FieldMaster>(ASSET_PATH); }

}  // namespace Skirmora

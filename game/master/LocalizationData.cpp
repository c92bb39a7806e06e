// Column list of the text table.
#include "master/LocalizationData.h"

#include "master/MasterTableLoader.h"

namespace Skirmora {

// Supplies the four text columns, in file order, against which the shared loader checks the CSV
// before it fills the rows that lookups scan.
const std::vector<MasterColumn<LocalizationData::Param>>& LocalizationData::Param::Columns() {
    static const std::vector<MasterColumn<Param>> columns = {
        SKIRMORA_LOCALIZATION_DATA_COLUMNS(SKIRMORA_MASTER_COLUMN)};
    return columns;
}

LocalizationData LocalizationData::LoadFromAssets() {
    return MasterTableLoader::Load<LocalizationData>(ASSET_PATH);
}

}  // namespace Skirmora

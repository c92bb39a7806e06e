// Column list of the cross-promotion table.
#include "master/ViralBannerMaster.h"

#include "master/MasterTableLoader.h"

namespace Skirmora {

const std::vector<MasterColumn<ViralBannerMaster::Param>>& ViralBannerMaster::Param::Columns() {
    // Built on the first call and shared afterwards. The same macro list also declares the
    // accessors and fields, so a column added there reaches all three together.
    static const std::vector<MasterColumn<Param>> columns = {
        SKIRMORA_VIRAL_BANNER_MASTER_COLUMNS(SKIRMORA_MASTER_COLUMN)};
    return columns;
}

ViralBannerMaster ViralBannerMaster::LoadFromAssets() {
    return MasterTableLoader::Load<ViralBannerMaster>(ASSET_PATH);
}

}  // namespace Skirmora

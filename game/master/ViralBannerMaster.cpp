// Column list and row copy of the cross-promotion table.
#include "master/ViralBannerMaster.h"

#include "master/MasterTableLoader.h"

namespace Skirmora {

void ViralBannerMaster::Param::SetData(const Param& param) {
    id = param.id;
    name = param.name;
    movieName = param.movieName;
    iosUrl = param.iosUrl;
    androidUrl = param.androidUrl;
}

const std::vector<MasterColumn<ViralBannerMaster::Param>>& ViralBannerMaster::Param::Columns() {
    static const std::vector<MasterColumn<Param>> columns = {
        {"id", &Param::SetId},
        {"name", &Param::SetName},
        {"movieName", &Param::SetMovieName},
        {"iosUrl", &Param::SetIosUrl},
        {"androidUrl", &Param::SetAndroidUrl},
    };
    return columns;
}

ViralBannerMaster ViralBannerMaster::LoadFromAssets() {
    return MasterTableLoader::Load<ViralBannerMaster>(ASSET_PATH);
}

}  // namespace Skirmora

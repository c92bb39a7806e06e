// Column list and row copy of the text table.
#include "master/LocalizationData.h"

#include "master/MasterTableLoader.h"

namespace Skirmora {

void LocalizationData::Param::SetData(const Param& param) {
    category = param.category;
    key = param.key;
    jp = param.jp;
    en = param.en;
}

const std::vector<MasterColumn<LocalizationData::Param>>& LocalizationData::Param::Columns() {
    static const std::vector<MasterColumn<Param>> columns = {
        {"category", &Param::SetCategory},
        {"key", &Param::SetKey},
        {"jp", &Param::SetJp},
        {"en", &Param::SetEn},
    };
    return columns;
}

LocalizationData LocalizationData::LoadFromAssets() {
    return MasterTableLoader::Load<LocalizationData>(ASSET_PATH);
}

}  // namespace Skirmora

// Column list and row copy of the computer-character name table.
#include "master/CharaNameMaster.h"

#include "master/MasterTableLoader.h"

namespace Skirmora {

void CharaNameMaster::Param::SetData(const Param& param) { name = param.name; }

const std::vector<MasterColumn<CharaNameMaster::Param>>& CharaNameMaster::Param::Columns() {
    static const std::vector<MasterColumn<Param>> columns = {
        {"name", &Param::SetName},
    };
    return columns;
}

CharaNameMaster CharaNameMaster::LoadFromAssets() {
    return MasterTableLoader::Load<CharaNameMaster>(ASSET_PATH);
}

}  // namespace Skirmora

// Column list and row copy of the arena table.
#include "master/FieldMaster.h"

#include "master/MasterTableLoader.h"

namespace Skirmora {

void FieldMaster::Param::SetData(const Param& param) {
    id = param.id;
    name = param.name;
    resourceName = param.resourceName;
}

const std::vector<MasterColumn<FieldMaster::Param>>& FieldMaster::Param::Columns() {
    static const std::vector<MasterColumn<Param>> columns = {
        {"id", &Param::SetId},
        {"name", &Param::SetName},
        {"resourceName", &Param::SetResourceName},
    };
    return columns;
}

FieldMaster FieldMaster::LoadFromAssets() { return MasterTableLoader::Load<FieldMaster>(ASSET_PATH); }

}  // namespace Skirmora

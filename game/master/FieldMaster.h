// The arenas a match is played on, each naming the address of its field template.
#pragma once
#include <string>
#include <vector>

#include "master/MasterColumn.h"
#include "master/MasterRow.h"

// The columns in the order the export must have them.
#define SKIRMORA_FIELD_MASTER_COLUMNS(COLUMN) \
    COLUMN(Int, id, Id)                       \
    COLUMN(String, name, Name)                \
    COLUMN(String, resourceName, ResourceName)

namespace Skirmora {

class FieldMaster {
public:
    class Param : public MasterRow {
    public:
        SKIRMORA_FIELD_MASTER_COLUMNS(SKIRMORA_MASTER_ACCESSORS)

        // The columns in the order the export must have them.
        static const std::vector<MasterColumn<Param>>& Columns();

    private:
        SKIRMORA_FIELD_MASTER_COLUMNS(SKIRMORA_MASTER_FIELD)
    };

    static constexpr const char* ASSET_PATH = "master/FieldMaster.csv";

    // Reads and checks ASSET_PATH below the assets folder; throws MasterDataError on the first problem.
    static FieldMaster LoadFromAssets();

    // The rows in authored order; lookups that take the first match depend on it.
    std::vector<Param> param;
};

}  // namespace Skirmora

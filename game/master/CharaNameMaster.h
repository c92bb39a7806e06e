// The pool of names shown above computer characters.
#pragma once
#include <string>
#include <vector>

#include "master/MasterColumn.h"
#include "master/MasterRow.h"

// The columns in the order the export must have them.
#define SKIRMORA_CHARA_NAME_MASTER_COLUMNS(COLUMN) COLUMN(String, name, Name)

namespace Skirmora {

class CharaNameMaster {
public:
    class Param : public MasterRow {
    public:
        SKIRMORA_CHARA_NAME_MASTER_COLUMNS(SKIRMORA_MASTER_ACCESSORS)

        // The columns in the order the export must have them.
        static const std::vector<MasterColumn<Param>>& Columns();

    private:
        SKIRMORA_CHARA_NAME_MASTER_COLUMNS(SKIRMORA_MASTER_FIELD)
    };

    static constexpr const char* ASSET_PATH = "master/CharaNameMaster.csv";

    // Reads and checks ASSET_PATH below the assets folder; throws MasterDataError on the first problem.
    static CharaNameMaster LoadFromAssets();

    // The rows in authored order; lookups that take the first match depend on it.
    std::vector<Param> param;
};

}  // namespace Skirmora

// The Japanese and English texts of the screens, looked up by category and key.
#pragma once
#include <string>
#include <vector>

#include "master/MasterColumn.h"
#include "master/MasterRow.h"

// The columns in the order the export must have them.
#define SKIRMORA_LOCALIZATION_DATA_COLUMNS(COLUMN) \
    COLUMN(String, category, Category)             \
    COLUMN(String, key, Key)                       \
    COLUMN(String, jp, Jp)                         \
    COLUMN(String, en, En)

namespace Skirmora {

class LocalizationData {
public:
    class Param : public MasterRow {
    public:
        SKIRMORA_LOCALIZATION_DATA_COLUMNS(SKIRMORA_MASTER_ACCESSORS)

        // The columns in the order the export must have them.
        static const std::vector<MasterColumn<Param>>& Columns();

    private:
        SKIRMORA_LOCALIZATION_DATA_COLUMNS(SKIRMORA_MASTER_FIELD)
    };

    static constexpr const char* ASSET_PATH = "master/LocalizationData.csv";

    // Reads and checks ASSET_PATH below the assets folder; throws MasterDataError on the first problem.
    static LocalizationData LoadFromAssets();

    // The rows in authored order; lookups that take the first match depend on it.
    std::vector<Param> param;
};

}  // namespace Skirmora

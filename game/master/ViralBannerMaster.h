// The other apps shown on the cross-promotion banner, with their movies and store pages.
#pragma once
#include <string>
#include <vector>

#include "master/MasterColumn.h"
#include "master/MasterRow.h"

// The columns in the order the export must have them.
#define SKIRMORA_VIRAL_BANNER_MASTER_COLUMNS(COLUMN) \
    COLUMN(Int, id, Id)                              \
    COLUMN(String, name, Name)                       \
    /* Looping clip under "ViralBanner/". */         \
    COLUMN(String, movieName, MovieName)             \
    COLUMN(String, iosUrl, IosUrl)                   \
    COLUMN(String, androidUrl, AndroidUrl)

namespace Skirmora {

class ViralBannerMaster {
public:
    class Param : public MasterRow {
    public:
        SKIRMORA_VIRAL_BANNER_MASTER_COLUMNS(SKIRMORA_MASTER_ACCESSORS)

        // The columns in the order the export must have them.
        static const std::vector<MasterColumn<Param>>& Columns();

    private:
        SKIRMORA_VIRAL_BANNER_MASTER_COLUMNS(SKIRMORA_MASTER_FIELD)
    };

    static constexpr const char* ASSET_PATH = "master/ViralBannerMaster.csv";

    // Reads and checks ASSET_PATH below the assets folder; throws MasterDataError on the first problem.
    static ViralBannerMaster LoadFromAssets();

    // The rows in authored order; lookups that take the first match depend on it.
    std::vector<Param> param;
};

}  // namespace Skirmora

// The other apps shown on the cross-promotion banner, with their movies and store pages.
#pragma once
#include <string>
#include <vector>

#include "master/MasterColumn.h"
#include "master/MasterRow.h"

namespace Skirmora {

class ViralBannerMaster {
public:
    class Param : public MasterRow {
    public:
        // Copies every column of `param` into this row; the table import uses it, the game does not.
        virtual void SetData(const Param& param);

        int Id() const { return id; }
        void SetId(int value) { id = value; }
        const std::string& Name() const { return name; }
        void SetName(const std::string& value) { name = value; }
        // Looping clip under "ViralBanner/".
        const std::string& MovieName() const { return movieName; }
        void SetMovieName(const std::string& value) { movieName = value; }
        const std::string& IosUrl() const { return iosUrl; }
        void SetIosUrl(const std::string& value) { iosUrl = value; }
        const std::string& AndroidUrl() const { return androidUrl; }
        void SetAndroidUrl(const std::string& value) { androidUrl = value; }

        // The columns in the order the export must have them.
        static const std::vector<MasterColumn<Param>>& Columns();

    private:
        int id = 0;
        std::string name;
        std::string movieName;
        std::string iosUrl;
        std::string androidUrl;
    };

    static constexpr const char* ASSET_PATH = "master/ViralBannerMaster.csv";

    // Reads and checks ASSET_PATH below the assets folder; throws MasterDataError on the first problem.
    static ViralBannerMaster LoadFromAssets();

    // The rows in authored order; lookups that take the first match depend on it.
    std::vector<Param> param;
};

}  // namespace Skirmora

// The Japanese and English texts of the screens, looked up by category and key.
#pragma once
#include <string>
#include <vector>

#include "master/MasterColumn.h"
#include "master/MasterRow.h"

namespace Skirmora {

class LocalizationData {
public:
    class Param : public MasterRow {
    public:
        // Copies every column of `param` into this row; the table import uses it, the game does not.
        virtual void SetData(const Param& param);

        const std::string& Category() const { return category; }
        void SetCategory(const std::string& value) { category = value; }
        const std::string& Key() const { return key; }
        void SetKey(const std::string& value) { key = value; }
        const std::string& Jp() const { return jp; }
        void SetJp(const std::string& value) { jp = value; }
        const std::string& En() const { return en; }
        void SetEn(const std::string& value) { en = value; }

        // The columns in the order the export must have them.
        static const std::vector<MasterColumn<Param>>& Columns();

    private:
        std::string category;
        std::string key;
        std::string jp;
        std::string en;
    };

    static constexpr const char* ASSET_PATH = "master/LocalizationData.csv";

    // Reads and checks ASSET_PATH below the assets folder; throws MasterDataError on the first problem.
    static LocalizationData LoadFromAssets();

    // The rows in authored order; lookups that take the first match depend on it.
    std::vector<Param> param;
};

}  // namespace Skirmora

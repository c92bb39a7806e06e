// The arenas a match is played on, each naming the address of its field template.
#pragma once
#include <string>
#include <vector>

#include "master/MasterColumn.h"
#include "master/MasterRow.h"

namespace Skirmora {

class FieldMaster {
public:
    class Param : public MasterRow {
    public:
        // Copies every column of `param` into this row; the table import uses it, the game does not.
        virtual void SetData(const Param& param);

        int Id() const { return id; }
        void SetId(int value) { id = value; }
        const std::string& Name() const { return name; }
        void SetName(const std::string& value) { name = value; }
        const std::string& ResourceName() const { return resourceName; }
        void SetResourceName(const std::string& value) { resourceName = value; }

        // The columns in the order the export must have them.
        static const std::vector<MasterColumn<Param>>& Columns();

    private:
        int id = 0;
        std::string name;
        std::string resourceName;
    };

    static constexpr const char* ASSET_PATH = "master/FieldMaster.csv";

    // Reads and checks ASSET_PATH below the assets folder; throws MasterDataError on the first problem.
    static FieldMaster LoadFromAssets();

    // The rows in authored order; lookups that take the first match depend on it.
    std::vector<Param> param;
};

}  // namespace Skirmora

// The pool of names shown above computer characters.
#pragma once
#include <string>
#include <vector>

#include "master/MasterColumn.h"
#include "master/MasterRow.h"

namespace Skirmora {

class CharaNameMaster {
public:
    class Param : public MasterRow {
    public:
        // Copies every column of `param` into this row; the table import uses it, the game does not.
        virtual void SetData(const Param& param);

        const std::string& Name() const { return name; }
        void SetName(const std::string& value) { name = value; }

        // The columns in the order the export must have them.
        static const std::vector<MasterColumn<Param>>& Columns();

    private:
        std::string name;
    };

    static constexpr const char* ASSET_PATH = "master/CharaNameMaster.csv";

    // Reads and checks ASSET_PATH below the assets folder; throws MasterDataError on the first problem.
    static CharaNameMaster LoadFromAssets();

    // The rows in authored order; lookups that take the first match depend on it.
    std::vector<Param> param;
};

}  // namespace Skirmora

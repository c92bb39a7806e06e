// Turns a table export into a table object: the same header, type and row checks for all five tables.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/base/AssetPaths.h"
#include "master/MasterDataError.h"
#include "master/MasterTableReader.h"

namespace Skirmora {

class MasterTableLoader {
public:
    // `Table` owns `param`, a list of `Table::Param` rows, and `Table::Param::Columns()` lists the columns in
    // order. Throws MasterDataError naming `fileLabel`, the row and the column of the first problem.
    template <class Table>
    static Table Parse(std::string_view text, const std::string& fileLabel) {
        using Row = typename Table::Param;
        const auto& columns = Row::Columns();
        std::vector<MasterColumnRule> rules;
        rules.reserve(columns.size());
        for (const auto& column : columns) rules.push_back(column.Rule());

        std::vector<std::vector<MasterValue>> cells = MasterTableReader::Read(text, fileLabel, rules);
        Table table;
        table.param.reserve(cells.size());
        for (auto& values : cells) {
            Row& row = table.param.emplace_back();
            for (std::size_t i = 0; i < columns.size(); ++i) columns[i].Apply(row, values[i]);
        }
        return table;
    }

    // Reads assets/<relativePath>, e.g. "master/CharaMaster.csv"; a missing file is a MasterDataError too.
    template <class Table>
    static Table Load(const std::string& relativePath) {
        std::string text;
        std::string error;
        if (!eng::AssetPaths::ReadText(relativePath, text, error)) throw MasterDataError(error);
        return Parse<Table>(text, "assets/" + relativePath);
    }
};

}  // namespace Skirmora

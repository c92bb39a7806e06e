// Reads a master table export: checks the header and every cell against the columns, in file order.
#pragma once
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "master/MasterColumnRule.h"

namespace Skirmora {

using MasterValue = std::variant<int, float, std::string>;

class MasterTableReader {
public:
    // One vector of typed cells per data row, in the authored order; the header must name `columns` exactly,
    // in order. Throws MasterDataError with one message naming `fileLabel`, the row and the column of the
    // first problem, e.g. `assets/master/CharaMaster.csv row 4, column 7 (moveSpeed): "fast" is not a
    // number`.
    static std::vector<std::vector<MasterValue>> Read(std::string_view text, const std::string& fileLabel,
                                                      const std::vector<MasterColumnRule>& columns);
};

}  // namespace Skirmora

// One column of a table's row type, and the macros that turn one column list into the row's fields, its
// accessors and the column checks, so a column is declared once.
#pragma once
#include <climits>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

#include "master/MasterColumnRule.h"
#include "master/MasterTableReader.h"

namespace Skirmora {

template <class Row>
class MasterColumn {
public:
    MasterColumn(std::string name, int Row::*field, int minValue = INT_MIN, int maxValue = INT_MAX)
        : rule{std::move(name), MasterColumnRule::Type::Int, minValue, maxValue}, target(field) {}
    MasterColumn(std::string name, float Row::*field)
        : rule{std::move(name), MasterColumnRule::Type::Float}, target(field) {}
    MasterColumn(std::string name, std::string Row::*field)
        : rule{std::move(name), MasterColumnRule::Type::String}, target(field) {}

    const MasterColumnRule& Rule() const { return rule; }

    // `value` has already been checked against Rule(), so its alternative matches the field's type.
    void Apply(Row& row, MasterValue& value) const {
        if (const auto* intField = std::get_if<int Row::*>(&target)) {
            row.** intField = std::get<int>(value);
        } else if (const auto* floatField = std::get_if<float Row::*>(&target)) {
            row.** floatField = std::get<float>(value);
        } else {
            row.*std::get<std::string Row::*>(target) = std::move(std::get<std::string>(value));
        }
    }

private:
    MasterColumnRule rule;
    std::variant<int Row::*, float Row::*, std::string Row::*> target;
};

// What an accessor of a cell type hands out: numbers by value, texts by reference.
template <class T>
using MasterCellRead = std::conditional_t<std::is_scalar_v<T>, T, const T&>;

}  // namespace Skirmora

// A row type lists its columns once, in file order, as
//   #define MY_COLUMNS(COLUMN) COLUMN(Int, id, Id) COLUMN(String, name, Name) ...
// with the cell kind (Int, Float, String), the field, the accessor and, for Int, an optional accepted
// range. The row then expands the list three times: MY_COLUMNS(SKIRMORA_MASTER_ACCESSORS) in its public
// part, MY_COLUMNS(SKIRMORA_MASTER_FIELD) in its private part, and MY_COLUMNS(SKIRMORA_MASTER_COLUMN) in
// the braces of its Columns() list.
#define SKIRMORA_MASTER_CELL_Int int
#define SKIRMORA_MASTER_CELL_Float float
#define SKIRMORA_MASTER_CELL_String std::string

#define SKIRMORA_MASTER_ACCESSORS(kind, field, Accessor, ...)                                  \
    ::Skirmora::MasterCellRead<SKIRMORA_MASTER_CELL_##kind> Accessor() const { return field; } \
    void Set##Accessor(::Skirmora::MasterCellRead<SKIRMORA_MASTER_CELL_##kind> value) { field = value; }
#define SKIRMORA_MASTER_FIELD(kind, field, Accessor, ...) SKIRMORA_MASTER_CELL_##kind field{};
#define SKIRMORA_MASTER_COLUMN(kind, field, Accessor, ...) {#field, &Param::field __VA_OPT__(, ) __VA_ARGS__},

// One column of a table's row type: its name and type for the checks, and the setter that stores the cell.
#pragma once
#include <climits>
#include <string>
#include <utility>
#include <variant>

#include "master/MasterColumnRule.h"
#include "master/MasterTableReader.h"

namespace Skirmora {

template <class Row>
class MasterColumn {
public:
    using IntSetter = void (Row::*)(int);
    using FloatSetter = void (Row::*)(float);
    using StringSetter = void (Row::*)(const std::string&);

    MasterColumn(std::string name, IntSetter set, int minValue = INT_MIN, int maxValue = INT_MAX)
        : rule{std::move(name), MasterColumnRule::Type::Int, minValue, maxValue}, setter(set) {}
    MasterColumn(std::string name, FloatSetter set)
        : rule{std::move(name), MasterColumnRule::Type::Float}, setter(set) {}
    MasterColumn(std::string name, StringSetter set)
        : rule{std::move(name), MasterColumnRule::Type::String}, setter(set) {}

    const MasterColumnRule& Rule() const { return rule; }

    // `value` has already been checked against Rule(), so its alternative matches the setter's.
    void Apply(Row& row, MasterValue& value) const {
        if (const auto* set = std::get_if<IntSetter>(&setter)) {
            (row.**set)(std::get<int>(value));
        } else if (const auto* setFloat = std::get_if<FloatSetter>(&setter)) {
            (row.**setFloat)(std::get<float>(value));
        } else {
            (row.*std::get<StringSetter>(setter))(std::get<std::string>(value));
        }
    }

private:
    MasterColumnRule rule;
    std::variant<IntSetter, FloatSetter, StringSetter> setter;
};

}  // namespace Skirmora

// One column of a table's row type: its name and type for the checks, and the setter that stores the cell.
#pragma once
#include <climits>
#include <string>
#include <utility>
#include <variant>

#include "master/MasterColumnSpec.h"
#include "master/MasterTableReader.h"

namespace Skirmora {

template <class Row>
class MasterColumn {
public:
    using IntSetter = void (Row::*)(int);
    using FloatSetter = void (Row::*)(float);
    using StringSetter = void (Row::*)(const std::string&);

    MasterColumn(std::string name, IntSetter set, int minValue = INT_MIN, int maxValue = INT_MAX)
        : spec{std::move(name), MasterColumnSpec::Type::Int, minValue, maxValue}, setter(set) {}
    MasterColumn(std::string name, FloatSetter set)
        : spec{std::move(name), MasterColumnSpec::Type::Float}, setter(set) {}
    MasterColumn(std::string name, StringSetter set)
        : spec{std::move(name), MasterColumnSpec::Type::String}, setter(set) {}

    const MasterColumnSpec& Spec() const { return spec; }

    // `value` has already been checked against Spec(), so its alternative matches the setter's.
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
    MasterColumnSpec spec;
    std::variant<IntSetter, FloatSetter, StringSetter> setter;
};

}  // namespace Skirmora

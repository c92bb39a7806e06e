// What one column of a master table must be called and hold: the loader checks every cell against it.
#pragma once
#include <climits>
#include <string>

namespace Skirmora {

struct MasterColumnRule {
    enum class Type { Int, Float, String };

    std::string name;
    Type type = Type::String;
    // Int columns only: cells outside this range are data errors (an enumeration stored as a plain integer).
    int minValue = INT_MIN;
    int maxValue = INT_MAX;
};

}  // namespace Skirmora

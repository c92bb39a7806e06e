// How a character becomes usable; stored in the character table as a plain integer.
#pragma once
#include <cstdint>

namespace Skirmora {

enum class CharaUnlockCondition : std::int32_t {
    None = 0,
    Coin = 1,
    PlayCount = 2,
};

}  // namespace Skirmora

// The strength of a computer character, which picks the kind of enemy that is created.
#pragma once
#include <cstdint>

namespace Skirmora {

enum class EnemyAi : std::int32_t {
    Weak = 1,
    Normal = 2,
    Strong = 3,
};

}  // namespace Skirmora

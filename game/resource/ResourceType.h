// The kinds of resource a command can be built for by kind and name.
#pragma once
#include <cstdint>

namespace Skirmora {

enum class ResourceType : std::int32_t {
    None = 0,
    Chara = 1,
    Bullet = 2,
    Field = 3,
};

}  // namespace Skirmora

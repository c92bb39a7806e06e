// The game's scenes; a member's name is its scene's name.
#pragma once
#include <cstdint>
#include <string>

namespace Skirmora {

enum class SceneType : std::int32_t { None = 0, Boot = 1, MainGame = 2, MainGameUi = 3 };

inline std::string SceneTypeName(SceneType t) {
    switch (t) {
        case SceneType::None:
            return "None";
        case SceneType::Boot:
            return "Boot";
        case SceneType::MainGame:
            return "MainGame";
        case SceneType::MainGameUi:
            return "MainGameUi";
    }
    return "None";
}

}  // namespace Skirmora

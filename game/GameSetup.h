// Registers the game's scenes and built-in templates with the engine; the app calls it once at start.
#pragma once

namespace Skirmora {

class GameSetup {
public:
    static void Register();
    // The scene the application opens first.
    static const char* FirstScene() { return "Boot"; }
};

}  // namespace Skirmora

// The main game UI's debug read-outs (run direction, shake button) as a switch on the debug panel.
#pragma once

namespace Skirmora {

class MainGameUiDebugOptions {
public:
    static constexpr const char* CONTAINER_NAME = "MainGameUi";
    // Registers the switch; it acts on whichever UI scene is loaded, and reads as off without one.
    static void Register();
};

}  // namespace Skirmora

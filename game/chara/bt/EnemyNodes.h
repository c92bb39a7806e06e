// The node types the enemies' tree files name, registered with the engine's node registry.
#pragma once

namespace Skirmora {

class EnemyNodes {
public:
    // Registers every enemy action and decorator under its class name; registering again replaces them,
    // so calling it after a registry reset (tests) is harmless. Trees must be parsed after this.
    static void Register();
};

}  // namespace Skirmora

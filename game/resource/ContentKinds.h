// Teaches the asset store the game's content kinds ("model", "field"); called once at start-up.
#pragma once

namespace Skirmora {

class ContentKinds {
public:
    // Registering again replaces the parsers, so calling it after a store reset (tests) is harmless.
    static void Register();
};

}  // namespace Skirmora

// The tap sparkles as a switch on the debug panel: testers turn them on to see where the game felt a touch.
#pragma once

namespace Skirmora {

class TapEffectDebugOptions {
public:
    static constexpr const char* CONTAINER_NAME = "TapEffects";
    static void Register();
};

}  // namespace Skirmora

// The app-wide services the boot screen brings up, in its order: the game manager first, then consent,
// ads and analytics. Each joins here as it is built; until then its step completes at once.
#pragma once
#include <functional>

namespace Skirmora {

class BootServices {
public:
    // Creates the game manager; `onInitialized` runs once, on a later frame, when it has started.
    static void StartGameManager(std::function<void()> onInitialized);
    // Tracking consent, then the ad networks and analytics (started, not awaited), then `onCompleted`.
    static void StartPlatformServices(std::function<void()> onCompleted);
};

}  // namespace Skirmora

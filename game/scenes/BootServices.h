// The app-wide services the boot screen brings up, in its order: the game manager first, then consent,
// ads (with the two game-wide error popups) and analytics with its boot event.
#pragma once
#include <functional>

namespace Skirmora {

class BootServices {
public:
    // The rewarded-video popups' texts, exactly as the player sees them.
    static constexpr const char* AD_ERROR_TITLE = "エラー";
    static constexpr const char* AD_PLAY_ERROR_MESSAGE = "動画広告の再生でエラーが発生しました";
    static constexpr const char* AD_NOT_READY_MESSAGE =
        "動画広告の準備ができていません。\n時間を押してお試してください";

    // Creates the game manager; `onInitialized` runs once, on a later frame, when it has started.
    static void StartGameManager(std::function<void()> onInitialized);
    // Tracking consent, then the ad networks and analytics (started, not awaited), then `onCompleted`.
    static void StartPlatformServices(std::function<void()> onCompleted);
};

}  // namespace Skirmora

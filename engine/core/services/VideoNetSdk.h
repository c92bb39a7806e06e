// The second ad network's SDK layer, served locally: a game id and named placements (banner,
// interstitial, rewarded) that load themselves after start-up and again after each show. It runs and
// answers on the main thread, as that SDK does; fill, latency and failures come from AdsConfig.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/rx/Subscription.h"
#include "engine/core/scene/Object.h"
#include "engine/core/services/AdOverlay.h"
#include "engine/core/services/AdsConfig.h"

namespace eng {

enum class VideoNetShowResult { Finished, Skipped, Failed };
enum class VideoNetPlacementState { Ready, NotAvailable, Waiting, NoFill };
enum class VideoNetBannerPosition { BottomCenter, TopCenter };

// "ready", "not_available", "waiting", "no_fill": the placement states as the SDK names them.
const char* PlacementStateName(VideoNetPlacementState state);

class VideoNetSdk {
public:
    static constexpr const char* NETWORK = "videonet";
    // Seconds of local time before a placement that found no ad tries again.
    static constexpr double RETRY_SECONDS = 30;

    struct Placement {
        std::string id;
        AdFormat format;
    };
    using ShowCallback = std::function<void(const std::string& placementId, VideoNetShowResult result)>;

    VideoNetSdk(const AdNetworkBehaviour& behaviour, std::uint64_t seed, std::vector<Placement> placements);
    ~VideoNetSdk();

    // Starts the SDK with the game id; the placements begin loading `initSeconds` later.
    void Initialize(const std::string& gameId, bool testMode);
    bool IsInitialized() const { return initialized_; }
    const std::string& GameId() const { return gameId_; }

    bool IsReady(const std::string& placementId) const;
    VideoNetPlacementState GetPlacementState(const std::string& placementId) const;
    // Shows a ready placement; `onFinish` (optional) gets Finished, Skipped or Failed on the main thread.
    void Show(const std::string& placementId, ShowCallback onFinish = {});

    void BannerSetPosition(VideoNetBannerPosition position) { bannerPosition_ = position; }
    void BannerShow(const std::string& placementId);
    void BannerHide();

    // End of every frame: loads that are due finish.
    void Tick();

private:
    struct Slot {
        AdFormat format;
        VideoNetPlacementState state = VideoNetPlacementState::NotAvailable;
        std::int64_t due = 0;  // when the running load finishes
    };
    void StartLoad(Slot& slot, std::int64_t now);
    double Draw();

    AdNetworkBehaviour behaviour_;
    std::mt19937_64 random_;
    std::map<std::string, Slot> slots_;
    std::vector<std::string> order_;  // placements in the order given, so loads finish in a fixed order
    std::string gameId_;
    bool initialized_ = false;
    bool starting_ = false;
    std::int64_t initDue_ = 0;
    VideoNetBannerPosition bannerPosition_ = VideoNetBannerPosition::BottomCenter;
    Ref<AdOverlay> banner_;
    Ref<AdOverlay> fullScreen_;
    Subscription tick_;
    // Overlay callbacks hold this weakly: an overlay may end after the network is gone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace eng

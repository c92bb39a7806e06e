// One ad unit of the first network (a banner view, an interstitial or a rewarded ad), shaped like the
// SDK object the game holds: load, loaded query, show, destroy, and the events it raises. The events run
// on the network's worker thread; whoever handles them moves to the main thread itself.
#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/scene/Object.h"
#include "engine/core/services/AdsConfig.h"

namespace eng {

class AdNetSdk;
class AdOverlay;

class AdNetAd : public std::enable_shared_from_this<AdNetAd> {
public:
    AdNetAd(std::weak_ptr<AdNetSdk> sdk, AdFormat format, std::string unitId)
        : sdk_(std::move(sdk)), format_(format), unitId_(std::move(unitId)) {}

    AdFormat format() const { return format_; }
    const std::string& unitId() const { return unitId_; }

    // Requests an ad; callable from any thread. The result is one of onAdLoaded / onAdFailedToLoad.
    void LoadAd();
    bool IsLoaded() const { return loaded_.load(); }
    // Full-screen formats: shows the loaded ad (onAdFailedToShow when there is none or it fails).
    // A banner view shows itself once loaded; Show and Hide switch its strip on and off.
    void Show();
    void Hide();
    // Releases the ad: no event of it is raised any more and its overlay goes.
    void Destroy();
    bool IsDestroyed() const { return destroyed_.load(); }

    // Set before LoadAd; they run on the network's worker thread.
    std::function<void()> onAdLoaded;
    std::function<void()> onAdFailedToLoad;
    std::function<void()> onAdFailedToShow;
    std::function<void()> onUserEarnedReward;
    std::function<void()> onAdClosed;

private:
    friend class AdNetSdk;
    std::shared_ptr<AdNetAd> Self() { return shared_from_this(); }
    std::weak_ptr<AdNetSdk> sdk_;
    AdFormat format_;
    std::string unitId_;
    std::atomic<bool> loaded_{false};
    std::atomic<bool> destroyed_{false};
    Ref<AdOverlay> overlay_;  // main thread only
    bool bannerHidden_ = false;
};

}  // namespace eng

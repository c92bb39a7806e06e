// The game's advertisements over two networks: the first (banner, interstitial and rewarded units by id)
// and the second (placements by name), which serves whenever the first has nothing loaded. Keeps the
// interstitial pacing on the local clock, reloads rewarded videos and reports their outcome.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/async/Task.h"
#include "engine/core/scene/Component.h"
#include "engine/core/services/AdNetSdk.h"
#include "engine/core/services/VideoNetSdk.h"

namespace Skirmora {

class AdManager : public eng::Component {
public:
    // Seconds of game time before a failed rewarded load, or a video that failed to show, loads again.
    static constexpr double MOVIE_LOAD_RETRY_SECONDS = 300;
    static constexpr double MOVIE_SHOW_RETRY_SECONDS = 60;

    // Made on first use from the "AdManager" template and kept across scene loads.
    static AdManager* Instance();
    static void RegisterTemplate();

    // Starts both networks once; the two callbacks serve every rewarded request of the run.
    void Initialize(std::function<void()> onInitialized, std::function<void()> onMovieAdError,
                    std::function<void()> onMovieAdNotReady);

    bool IsAdNetInitialized() const { return isAdNetInitialized.load(); }
    // The pacing time lies before the local time now.
    bool IsInterstitialAvailable() const;
    void ShowInterstitial();
    // Calls `onCompleted` only when the video was watched to its end.
    void ShowMovieAd(std::function<void()> onCompleted);
    void ShowBannerView();
    void HideBannerView();
    void ShowAdNetMovie(std::function<void()> onCompleted);
    void ShowVideoNet(std::function<void()> onCompleted);
    void HideVideoNetBanner();

    // Ticks of the local clock before which no interstitial is offered (0: available).
    std::int64_t NextInterstitialShowTime() const { return nextInterstitialShowTime; }
    bool IsAdNetBannerLoadFailed() const { return isAdNetBannerLoadFailed.load(); }
    bool HasMovieAd() const { return movieAd != nullptr; }

    void OnDestroy() override;

private:
    void InitializeVideoNet();
    void RequestAdNetBanner();
    void ShowVideoNetBanner();
    void RefreshMovieAd();
    void ResetAdNetInterstitial();
    void HandleInterstitialClosed();
    void OnVideoNetRewardEnd(eng::VideoNetShowResult result);
    eng::Task<> RefreshMovieAdAfter(double seconds);
    // The mobile network's handlers come from its worker thread: this moves `fn` to the main thread
    // (step 2 of the next frame) and drops it if the manager is gone by then.
    void OnMainThread(std::function<void(AdManager&)> fn);
    void SetPacing(double secondsAhead, const char* reason);

    std::function<void()> onMovieAdFinished;
    std::function<void()> onMovieAdError;
    std::function<void()> onMovieAdNotReady;
    std::atomic<bool> isAdNetInitialized{false};
    std::atomic<bool> isAdNetBannerLoadFailed{false};
    std::int64_t nextInterstitialShowTime = 0;
    std::shared_ptr<eng::AdNetAd> bannerView;
    std::shared_ptr<eng::AdNetAd> interstitialAd;
    std::shared_ptr<eng::AdNetAd> movieAd;
    std::string videoNetGameId;
    std::string videoNetBannerId;
    std::string videoNetInterstitialId;
    std::string videoNetRewardId;
    bool isDebugBuild = false;

    std::shared_ptr<eng::AdNetSdk> adNet;
    std::unique_ptr<eng::VideoNetSdk> videoNet;
    // Made on the main thread; the worker only copies it into what it posts back.
    eng::Ref<AdManager> self;
};

}  // namespace Skirmora

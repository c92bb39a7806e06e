// The ad flows: start-up, banner, rewarded reloads, interstitial pacing and the two rewarded paths.
#include "services/AdManager.h"

#include "engine/core/app/Application.h"
#include "engine/core/async/Await.h"
#include "engine/core/base/LocalClock.h"
#include "engine/core/base/Log.h"
#include "engine/core/base/Random.h"
#include "engine/core/base/Trace.h"
#include "engine/core/loop/MainThreadQueue.h"
#include "engine/core/scene/GameObject.h"
#include "engine/core/scene/Resources.h"
#include "engine/core/services/AdsConfig.h"
#include "match/Define.h"

namespace Skirmora {
using namespace eng;

namespace {
// Runs two ad networks side by side and picks between them for each request. Initialize starts
// both; the first network's completion then requests a banner, a rewarded video and an
// interstitial. Its load and reward handlers hop to the main thread through OnMainThread, while
// the show calls test what is loaded and fall back to the second network. Both rewarded paths
// share one completion slot, onMovieAdFinished, and both interstitial paths share one pacing time.
eng::Ref<AdManager> gInstance;

// Each network draws from its own generator, seeded from the run's seed: the same seed serves the same
// ads, and ad traffic never shifts the random picks of the matches.
std::uint64_t NetworkSeed(std::uint64_t salt) {
    // Salts 1 and 2 give the two networks different streams from one run seed. Unsigned arithmetic
    // wraps on overflow, so the result is well defined for any seed.
    std::uint64_t z = Random::CurrentSeed() + salt * 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
}  // namespace

void AdManager::RegisterTemplate() {
    Resources::RegisterTemplate("AdManager", [](Transform* parent) {
        auto* root = GameObject::Create("AdManager", parent);
        root->AddComponent<AdManager>();
        return root;
    });
}

AdManager* AdManager::Instance() {
    if (!gInstance) {
        GameObject* go = Resources::Instantiate("AdManager");
        if (!go) {
            Log::Error("Skirmora::AdManager is nothing");
            return nullptr;
        }
        GameObject::DontDestroyOnLoad(go);
        gInstance = go->GetComponent<AdManager>();
    }
    return gInstance.get();
}

void AdManager::OnDestroy() {
    // Clears the slot only for the registered instance, so that a later Instance() call creates a
    // new one.
    if (gInstance.get() == this) gInstance = nullptr;
}

void AdManager::Initialize(std::function<void()> onInitialized, std::function<void()> onMovieAdErrorCallback,
                           std::function<void()> onMovieAdNotReadyCallback) {
    // Set before either network starts, because it decides between test and live unit ids in each
    // later request.
    isDebugBuild = Application::isDevelopmentBuild();
    onMovieAdError = std::move(onMovieAdErrorCallback);
    onMovieAdNotReady = std::move(onMovieAdNotReadyCallback);
    isAdNetInitialized = false;
    // Has to exist before the networks start, as their handlers copy it.
    self = Ref<AdManager>(this);

    const AdsConfig& config = AdsConfig::Current();
    adNet = AdNetSdk::Create(config.adnet, NetworkSeed(1));
    // The completion comes on the network's worker thread and is handled there, as the network delivers it;
    // what it starts are network requests, and the interstitial reload moves to the main thread itself.
    adNet->Initialize([this, onInitialized] {
        // Runs on the worker thread and before the flag is set, so IsAdNetInitialized() still
        // reads false inside this callback.
        if (onInitialized) onInitialized();
        isAdNetInitialized = true;
        RequestAdNetBanner();
        RefreshMovieAd();
        ResetAdNetInterstitial();
    });
    // Does not wait for the first network's completion, so the second one can become ready on its
    // own.
    InitializeVideoNet();
}

void AdManager::InitializeVideoNet() {
    videoNetGameId = Define::VIDEONET_ANDROID_GAMEID;
    videoNetBannerId = Define::VIDEONET_ANDROID_BANNERID;
    videoNetInterstitialId = Define::VIDEONET_ANDROID_INTERSTITIALID;
    videoNetRewardId = Define::VIDEONET_ANDROID_REWARDID;
    // The ids must be filled in by now: the placement list copies them together with their
    // formats.
    videoNet = std::make_unique<VideoNetSdk>(AdsConfig::Current().videonet, NetworkSeed(2),
                                             std::vector<VideoNetSdk::Placement>{
                                                 {videoNetBannerId, AdFormat::Banner},
                                                 {videoNetInterstitialId, AdFormat::Interstitial},
                                                 {videoNetRewardId, AdFormat::Rewarded},
                                             });
    videoNet->Initialize(videoNetGameId, isDebugBuild);
}

void AdManager::OnMainThread(std::function<void(AdManager&)> fn) {
    // Captures the reference instead of `this` and tests it when the posted call runs, since the
    // manager may be destroyed in between.
    MainThreadQueue::Post([target = self, fn = std::move(fn)] {
        if (AdManager* m = target.get()) fn(*m);
    });
}

void AdManager::RequestAdNetBanner() {
    bannerView = adNet->CreateAd(AdFormat::Banner, isDebugBuild ? Define::ADNET_ANDROID_TEST_BANNERID
                                                                : Define::ADNET_ANDROID_BANNERID);
    bannerView->onAdFailedToLoad = [this] {
        // Written from the worker thread and read through a public getter, hence the atomic.
        isAdNetBannerLoadFailed = true;
        OnMainThread([](AdManager& m) { m.ShowVideoNetBanner(); });
    };
    bannerView->onAdLoaded = [this] { OnMainThread([](AdManager&) {}); };
    bannerView->LoadAd();
}

void AdManager::ShowVideoNetBanner() {
    // If the placement is not ready at this moment, the call ends without a banner and without
    // scheduling another try.
    if (!videoNet || !videoNet->IsReady(videoNetBannerId) ||
        videoNet->GetPlacementState(videoNetBannerId) != VideoNetPlacementState::Ready)
        return;
    videoNet->BannerSetPosition(VideoNetBannerPosition::BottomCenter);
    videoNet->BannerShow(videoNetBannerId);
}

void AdManager::RefreshMovieAd() {
    // Replaces the previous ad object. The handlers are attached before LoadAd, so an early result
    // is not missed.
    movieAd = adNet->CreateAd(AdFormat::Rewarded, isDebugBuild ? Define::ADNET_ANDROID_TEST_MOVIEAD
                                                               : Define::ADNET_ANDROID_MOVIEAD);
    movieAd->onAdFailedToLoad = [this] {
        // A failed load waits MOVIE_LOAD_RETRY_SECONDS, 300 seconds of game time, before a new ad
        // object is made.
        OnMainThread([](AdManager& m) { m.RefreshMovieAdAfter(MOVIE_LOAD_RETRY_SECONDS).Forget(); });
    };
    movieAd->onUserEarnedReward = [this] {
        OnMainThread([](AdManager& m) {
            // Reads the slot when the reward arrives, so it calls the callback stored by the
            // latest request.
            if (m.onMovieAdFinished) m.onMovieAdFinished();
        });
    };
    movieAd->onAdFailedToShow = [this] {
        OnMainThread([](AdManager& m) {
            if (m.onMovieAdError) m.onMovieAdError();
            // With the ad dropped, HasMovieAd() is false and ShowMovieAd turns to the second
            // network until the reload, 60 seconds of game time later.
            m.movieAd = nullptr;
            m.RefreshMovieAdAfter(MOVIE_SHOW_RETRY_SECONDS).Forget();
        });
    };
    // A closed video is replaced at once, with no delay, so that the next request can find one
    // loaded.
    movieAd->onAdClosed = [this] { OnMainThread([](AdManager& m) { m.RefreshMovieAd(); }); };
    movieAd->LoadAd();
}

Task<> AdManager::RefreshMovieAdAfter(double seconds) {
    auto token = gameObject().GetCancellationTokenOnDestroy();
    try {
        // The wait ends early by exception when the manager's object is destroyed, so
        // RefreshMovieAd is not reached.
        co_await Delay(seconds, false, token);
    } catch (const OperationCanceledException&) {
        co_return;  // the manager is gone: no more loads
    }
    RefreshMovieAd();
}

void AdManager::ResetAdNetInterstitial() {
    // Called from the worker thread after start-up, so both the creation and the assignment are
    // posted to the main thread.
    OnMainThread([](AdManager& m) {
        m.interstitialAd =
            m.adNet->CreateAd(AdFormat::Interstitial, m.isDebugBuild ? Define::ADNET_ANDROID_TEST_INTERID
                                                                     : Define::ADNET_ANDROID_INTERID);
        m.interstitialAd->onAdClosed = [&m] { m.HandleInterstitialClosed(); };
        m.interstitialAd->LoadAd();
    });
}

void AdManager::HandleInterstitialClosed() {
    if (interstitialAd) {
        // Detached before Destroy, so that destroying the ad cannot lead back into this method.
        interstitialAd->onAdClosed = nullptr;
        interstitialAd->Destroy();
    }
    ResetAdNetInterstitial();
}

// Strictly less, so the exact pacing tick still counts as held back. ShowInterstitial does not
// test this itself; the caller has to ask first.
bool AdManager::IsInterstitialAvailable() const { return nextInterstitialShowTime < LocalClock::Now(); }

void AdManager::SetPacing(double secondsAhead, const char* reason) {
    // Overwrites the old time without comparing, so a short pacing can replace a longer one. The
    // trace divides by TICKS_PER_SECOND to report seconds instead of ticks.
    nextInterstitialShowTime = LocalClock::Now() + LocalClock::FromSeconds(secondsAhead);
    Trace::Emit("ad_pacing", {{"reason", reason},
                              {"next", static_cast<double>(nextInterstitialShowTime) /
                                           static_cast<double>(LocalClock::TICKS_PER_SECOND)}});
}

void AdManager::ShowInterstitial() {
    if (interstitialAd && interstitialAd->IsLoaded()) {
        // Paced only when an ad is about to show; if neither network has one, the time stays as it
        // was and the next call may try again.
        SetPacing(Define::INTERSTITIAL_PACING, "interstitial");
        interstitialAd->Show();
    } else if (videoNet && videoNet->IsReady(videoNetInterstitialId)) {
        SetPacing(Define::INTERSTITIAL_PACING, "interstitial");
        videoNet->Show(videoNetInterstitialId);
    }
}

void AdManager::ShowMovieAd(std::function<void()> onCompleted) {
    // Held back after every rewarded request, shown or not; this replaces a later pacing time too.
    SetPacing(Define::REWARD_DURATION, "rewarded");
    // Whichever path is taken stores the callback itself, so it is moved into exactly one of them.
    if (movieAd && movieAd->IsLoaded())
        ShowAdNetMovie(std::move(onCompleted));
    else
        ShowVideoNet(std::move(onCompleted));
}

void AdManager::ShowAdNetMovie(std::function<void()> onCompleted) {
    // Tested again because this method is public and can be called without going through
    // ShowMovieAd.
    if (movieAd && movieAd->IsLoaded()) {
        onMovieAdFinished = std::move(onCompleted);
        movieAd->Show();
    } else {
        // Clears the callback of an earlier request, so a late reward cannot complete it after
        // this one was refused.
        onMovieAdFinished = nullptr;
        if (onMovieAdNotReady) onMovieAdNotReady();
    }
}

void AdManager::ShowVideoNet(std::function<void()> onCompleted) {
    if (videoNet && videoNet->IsReady(videoNetRewardId)) {
        onMovieAdFinished = std::move(onCompleted);
        // Holds the reference instead of `this`, so a result that arrives after the manager's
        // destruction is ignored.
        videoNet->Show(videoNetRewardId, [target = self](const std::string&, VideoNetShowResult result) {
            if (AdManager* m = target.get()) m->OnVideoNetRewardEnd(result);
        });
    } else if (onMovieAdNotReady) {
        onMovieAdNotReady();
    }
}

void AdManager::OnVideoNetRewardEnd(VideoNetShowResult result) {
    // Only Finished pays the reward; any other result counts as an error and leaves the completion
    // callback uncalled.
    if (result == VideoNetShowResult::Finished) {
        if (onMovieAdFinished) onMovieAdFinished();
    } else if (onMovieAdError) {
        onMovieAdError();
    }
}

void AdManager::ShowBannerView() {
    // No banner exists until the first network has initialised, so an earlier call has no effect
    // and is not remembered.
    if (bannerView) bannerView->Show();
}

void AdManager::HideBannerView() {
    if (bannerView) bannerView->Hide();
}

void AdManager::HideVideoNetBanner() {
    if (videoNet) videoNet->BannerHide();
}

}  // namespace Skirmora

// The first ad network's SDK layer, served locally: banner, interstitial and rewarded units by id, with
// fill, latency and failures from AdsConfig and outcomes drawn from a generator seeded by the run's seed.
// Its callbacks are delivered on its own worker thread, like a real SDK's.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <vector>

#include "engine/core/rx/Subscription.h"
#include "engine/core/services/AdNetAd.h"
#include "engine/core/services/AdNetWorker.h"
#include "engine/core/services/AdOverlay.h"
#include "engine/core/services/AdsConfig.h"

namespace eng {

class AdNetSdk : public std::enable_shared_from_this<AdNetSdk> {
public:
    static constexpr const char* NETWORK = "adnet";

    static std::shared_ptr<AdNetSdk> Create(const AdNetworkBehaviour& behaviour, std::uint64_t seed);
    ~AdNetSdk();

    // Starts the SDK; `onInitComplete` runs on the worker thread `initSeconds` of local time later.
    void Initialize(std::function<void()> onInitComplete);
    std::shared_ptr<AdNetAd> CreateAd(AdFormat format, const std::string& unitId);

    // End of every frame on the main thread: requests made since the last tick are taken up, results that
    // are due are traced and delivered on the worker thread as one batch, and this returns once the batch
    // has run. A result due in frame N is thus seen by the game at step 2 of frame N + 1, always.
    void Tick();
    bool IsWorkerThread() const { return worker_.IsWorkerThread(); }

private:
    friend class AdNetAd;
    enum class RequestKind { Load, Show, Hide, Destroy };
    enum class EventKind { Initialized, Loaded, LoadFailed, Shown, ShowFailed, Reward, Closed };
    struct Request {
        RequestKind kind;
        std::shared_ptr<AdNetAd> ad;
    };
    struct Pending {
        std::int64_t due;
        EventKind kind;
        std::shared_ptr<AdNetAd> ad;
    };

    AdNetSdk(const AdNetworkBehaviour& behaviour, std::uint64_t seed);
    void Enqueue(RequestKind kind, std::shared_ptr<AdNetAd> ad);
    void Process(const Request& r, std::int64_t now);
    void Schedule(std::int64_t due, EventKind kind, std::shared_ptr<AdNetAd> ad);
    std::function<void()> Deliver(const Pending& e);
    void OpenFullScreen(const std::shared_ptr<AdNetAd>& ad);
    void OpenBanner(const std::shared_ptr<AdNetAd>& ad);
    double Draw();  // uniform in [0, 1), main thread only

    AdNetworkBehaviour behaviour_;
    std::mt19937_64 random_;
    std::function<void()> onInitComplete_;
    std::mutex mutex_;  // guards requests_, which any thread fills
    std::vector<Request> requests_;
    std::vector<Pending> pending_;  // main thread (the worker runs only while the main thread waits)
    AdNetWorker worker_;
    Subscription tick_;
};

}  // namespace eng

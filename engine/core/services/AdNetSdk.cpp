// Local serving of the first network: requests, drawn outcomes, due results and their worker delivery.
#include "engine/core/services/AdNetSdk.h"

#include <algorithm>
#include <iterator>

#include "engine/core/base/LocalClock.h"
#include "engine/core/base/Trace.h"
#include "engine/core/loop/Loop.h"
#include "engine/core/scene/GameObject.h"

namespace eng {
namespace {
// Simulates an ad network in steps taken at the end of each frame. The ad's methods only queue a
// request, from whatever thread they are called on. Tick takes the queue on the main thread,
// Process turns each request into overlay changes or a pending result with a due time, and Deliver
// updates the ad for each due result and picks its handler. The chosen handlers then run on the
// worker while Tick waits. Requests they make are queued for the next Tick.
void TraceAd(AdFormat format, const char* event) {
    Trace::Emit("ad", {{"network", AdNetSdk::NETWORK}, {"format", AdFormatName(format)}, {"action", event}});
}
}  // namespace

// Each request holds the ad until the network has taken it up.
void AdNetAd::LoadAd() {
    if (auto sdk = sdk_.lock()) sdk->Enqueue(AdNetSdk::RequestKind::Load, Self());
}
void AdNetAd::Show() {
    if (auto sdk = sdk_.lock()) sdk->Enqueue(AdNetSdk::RequestKind::Show, Self());
}
void AdNetAd::Hide() {
    if (auto sdk = sdk_.lock()) sdk->Enqueue(AdNetSdk::RequestKind::Hide, Self());
}
void AdNetAd::Destroy() {
    // The flags change at once on the calling thread, so results already pending are dropped in
    // Deliver. The overlay belongs to the main thread and goes when Tick takes up the request.
    destroyed_ = true;
    loaded_ = false;
    if (auto sdk = sdk_.lock()) sdk->Enqueue(AdNetSdk::RequestKind::Destroy, Self());
}

std::shared_ptr<AdNetSdk> AdNetSdk::Create(const AdNetworkBehaviour& behaviour, std::uint64_t seed) {
    auto sdk = std::shared_ptr<AdNetSdk>(new AdNetSdk(behaviour, seed));
    // The loop callback must not own the SDK: tick_ lives inside it, so a strong capture would
    // keep it alive and its destructor would not run.
    std::weak_ptr<AdNetSdk> weak = sdk;
    sdk->tick_ = Loop::AddCallback(FramePhase::EndOfFrame, [weak] {
        if (auto s = weak.lock()) s->Tick();
    });
    return sdk;
}

AdNetSdk::AdNetSdk(const AdNetworkBehaviour& behaviour, std::uint64_t seed)
    : behaviour_(behaviour), random_(seed) {}

AdNetSdk::~AdNetSdk() { tick_.Dispose(); }

// Keeps the top 53 bits, as many as a double holds exactly. The largest result is 1 - 2^-53, so
// scaling by a list size and truncating stays in range: with 3 creatives the highest index is 2.
double AdNetSdk::Draw() { return static_cast<double>(random_() >> 11) * 0x1.0p-53; }

void AdNetSdk::Initialize(std::function<void()> onInitComplete) {
    onInitComplete_ = std::move(onInitComplete);
    Schedule(LocalClock::Now() + LocalClock::FromSeconds(behaviour_.initSeconds), EventKind::Initialized,
             nullptr);
}

std::shared_ptr<AdNetAd> AdNetSdk::CreateAd(AdFormat format, const std::string& unitId) {
    return std::make_shared<AdNetAd>(weak_from_this(), format, unitId);
}

void AdNetSdk::Enqueue(RequestKind kind, std::shared_ptr<AdNetAd> ad) {
    std::lock_guard lock(mutex_);
    requests_.push_back({kind, std::move(ad)});
}

void AdNetSdk::Schedule(std::int64_t due, EventKind kind, std::shared_ptr<AdNetAd> ad) {
    pending_.push_back({due, kind, std::move(ad)});
}

void AdNetSdk::Process(const Request& r, std::int64_t now) {
    AdNetAd& ad = *r.ad;
    // Handled before the destroyed check, because Destroy has already set that flag and the
    // overlay would otherwise stay open.
    if (r.kind == RequestKind::Destroy) {
        if (AdOverlay* o = ad.overlay_.get()) GameObject::Destroy(&o->gameObject());
        ad.overlay_ = nullptr;
        return;
    }
    if (ad.IsDestroyed()) return;
    const AdFormatBehaviour& b = behaviour_.Of(ad.format());
    switch (r.kind) {
        case RequestKind::Load: {
            TraceAd(ad.format(), "load");
            // Both draws are made whatever the first gives, so one setting never shifts another's luck.
            const bool error = Draw() < b.loadError;
            const bool filled = Draw() < b.fill;
            // With loadError 0.1 and fill 0.8, 0.9 × 0.8 = 72% of requests load. A failure takes
            // as long to arrive as a success.
            Schedule(now + LocalClock::FromSeconds(b.loadSeconds),
                     !error && filled ? EventKind::Loaded : EventKind::LoadFailed, r.ad);
            return;
        }
        case RequestKind::Show:
            if (ad.format() == AdFormat::Banner) {
                ad.bannerHidden_ = false;
                if (AdOverlay* o = ad.overlay_.get()) o->gameObject().SetActive(true);
                return;
            }
            // The overlay stays set until its outcome callback clears it, so an ad reloaded while
            // showing cannot open a second one.
            if (!ad.IsLoaded() || ad.overlay_) {
                // Due now: Tick scans pending results after the requests, so this goes out in the
                // same tick.
                Schedule(now, EventKind::ShowFailed, r.ad);
                return;
            }
            // Cleared before the error draw, so a failed show uses up the ad as well and a new
            // load is needed.
            ad.loaded_ = false;  // an ad is shown once
            if (Draw() < b.showError) {
                Schedule(now, EventKind::ShowFailed, r.ad);
                return;
            }
            OpenFullScreen(r.ad);
            Schedule(now, EventKind::Shown, r.ad);
            return;
        case RequestKind::Hide:
            // Remembered even without an overlay: a banner hidden before it has loaded is opened
            // inactive by OpenBanner.
            ad.bannerHidden_ = true;
            if (AdOverlay* o = ad.overlay_.get()) o->gameObject().SetActive(false);
            return;
        case RequestKind::Destroy:
            return;
    }
}

void AdNetSdk::OpenFullScreen(const std::shared_ptr<AdNetAd>& ad) {
    const AdFormatBehaviour& b = behaviour_.Of(ad->format());
    const auto& creatives = AdCreatives::All();
    AdOverlay::Request request;
    request.format = ad->format();
    request.creative = &creatives[static_cast<size_t>(Draw() * static_cast<double>(creatives.size()))];
    request.videoSeconds = b.videoSeconds;
    request.closeAfterSeconds = b.closeAfterSeconds;
    // Places the viewer's leaving between 20% and 80% of the video. For 30 seconds, a draw of 0
    // gives 6, 0.5 gives 15 and one near 1 just under 24.
    const double leave = Draw();
    if (ad->format() == AdFormat::Rewarded && Draw() < b.skip)
        request.leaveAtSeconds = b.videoSeconds * (0.2 + 0.6 * leave);
    std::weak_ptr<AdNetSdk> weak = weak_from_this();
    // The callback holds the ad strongly, so its closing events still arrive if the game has
    // dropped its own pointer; the SDK is held weakly.
    ad->overlay_ = AdOverlay::Open(request, [weak, ad](AdOverlay::Outcome outcome) {
        auto sdk = weak.lock();
        if (!sdk || ad->IsDestroyed()) return;
        ad->overlay_ = nullptr;
        const std::int64_t now = LocalClock::Now();
        // Closing a video before its end earns nothing and says nothing but "closed".
        if (ad->format() == AdFormat::Rewarded && outcome == AdOverlay::Outcome::Completed)
            sdk->Schedule(now, EventKind::Reward, ad);
        // Shares the reward's due time and is scheduled after it, so the stable sort in Tick
        // raises the reward before the close.
        sdk->Schedule(now, EventKind::Closed, ad);
    });
}

void AdNetSdk::OpenBanner(const std::shared_ptr<AdNetAd>& ad) {
    // A repeated load keeps the strip already on screen, along with its creative.
    if (ad->overlay_) return;
    const auto& creatives = AdCreatives::All();
    AdOverlay::Request request;
    request.format = AdFormat::Banner;
    request.creative = &creatives[static_cast<size_t>(Draw() * static_cast<double>(creatives.size()))];
    // No outcome handler is needed: a banner overlay neither times out nor reacts to Close, and
    // goes only through Destroy.
    ad->overlay_ = AdOverlay::Open(request, {});
    if (ad->bannerHidden_) ad->overlay_->gameObject().SetActive(false);
}

std::function<void()> AdNetSdk::Deliver(const Pending& e) {
    // The job carries its own copy of the handler. An unset handler gives an empty function, which
    // Tick leaves out of the batch.
    auto call = [](const std::function<void()>& handler) -> std::function<void()> {
        if (!handler) return {};
        return [handler] { handler(); };
    };
    // Must come before the ad is dereferenced, since Initialize schedules its event with a null
    // ad.
    if (e.kind == EventKind::Initialized) return call(onInitComplete_);
    AdNetAd& ad = *e.ad;
    if (ad.IsDestroyed()) return {};
    switch (e.kind) {
        case EventKind::Initialized:
            return {};
        case EventKind::Loaded:
            ad.loaded_ = true;
            TraceAd(ad.format(), "loaded");
            if (ad.format() == AdFormat::Banner) OpenBanner(e.ad);
            return call(ad.onAdLoaded);
        case EventKind::LoadFailed:
            TraceAd(ad.format(), "load_failed");
            return call(ad.onAdFailedToLoad);
        case EventKind::Shown:
            TraceAd(ad.format(), "shown");
            return {};
        case EventKind::ShowFailed:
            TraceAd(ad.format(), "show_failed");
            return call(ad.onAdFailedToShow);
        case EventKind::Reward:
            TraceAd(ad.format(), "reward");
            return call(ad.onUserEarnedReward);
        case EventKind::Closed:
            TraceAd(ad.format(), "closed");
            return call(ad.onAdClosed);
    }
    return {};
}

void AdNetSdk::Tick() {
    const std::int64_t now = LocalClock::Now();
    std::vector<Request> requests;
    {
        // The lock covers only the swap. It must be free again before the batch runs, as handlers
        // on the worker may queue requests while this thread waits.
        std::lock_guard lock(mutex_);
        requests.swap(requests_);
    }
    for (const Request& r : requests) Process(r, now);

    // Due results in the order they fell due (ties in the order they were scheduled); the rest stay.
    std::vector<Pending> due;
    // Moves due entries out and closes the gaps in one pass, keeping order. For late, due, late:
    // the first stays in slot 0, the second moves out, the third moves to slot 1, and the erase
    // cuts slot 2.
    auto keep = pending_.begin();
    for (auto it = pending_.begin(); it != pending_.end(); ++it) {
        if (it->due <= now)
            due.push_back(std::move(*it));
        else if (keep++ != it)
            *std::prev(keep) = std::move(*it);
    }
    pending_.erase(keep, pending_.end());
    std::stable_sort(due.begin(), due.end(),
                     [](const Pending& a, const Pending& b) { return a.due < b.due; });

    // Every due result updates its ad here on the main thread before the first handler runs.
    std::vector<std::function<void()>> jobs;
    for (const Pending& e : due)
        if (auto job = Deliver(e)) jobs.push_back(std::move(job));
    worker_.RunBatch(std::move(jobs));
}

}  // namespace eng

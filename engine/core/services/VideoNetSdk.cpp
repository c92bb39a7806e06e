// Local serving of the second network's placements.
#include "engine/core/services/VideoNetSdk.h"

#include "engine/core/base/LocalClock.h"
#include "engine/core/base/Trace.h"
#include "engine/core/loop/Loop.h"
#include "engine/core/scene/GameObject.h"
#include "engine/core/ui/UiRect.h"

namespace eng {
namespace {
// Writes one step of an ad's life to the trace; the step goes under "action".
void TraceAd(AdFormat format, const char* event) {
    Trace::Emit("ad",
                {{"network", VideoNetSdk::NETWORK}, {"format", AdFormatName(format)}, {"action", event}});
}
}  // namespace

const char* PlacementStateName(VideoNetPlacementState state) {
    switch (state) {
        case VideoNetPlacementState::Ready:
            return "ready";
        case VideoNetPlacementState::NotAvailable:
            return "not_available";
        case VideoNetPlacementState::Waiting:
            return "waiting";
        case VideoNetPlacementState::NoFill:
            return "no_fill";
    }
    return "not_available";
}

VideoNetSdk::VideoNetSdk(const AdNetworkBehaviour& behaviour, std::uint64_t seed,
                         std::vector<Placement> placements)
    : behaviour_(behaviour), random_(seed) {
    // The ids are kept in `order_` as well, so loads start and random numbers are drawn in the
    // order the placements were given.
    for (const Placement& p : placements) {
        slots_[p.id] = Slot{p.format};
        order_.push_back(p.id);
    }
    tick_ = Loop::AddCallback(FramePhase::EndOfFrame, [this] { Tick(); });
}

// Ends the frame callback, which holds a plain `this`.
VideoNetSdk::~VideoNetSdk() { tick_.Dispose(); }

// Turns the top 53 bits of a 64-bit random value into a double from 0 up to but not including 1.
// So `Draw() < 1` always holds and `Draw() < 0` never does, which makes chances of 1 and 0 exact.
double VideoNetSdk::Draw() { return static_cast<double>(random_() >> 11) * 0x1.0p-53; }

// Only notes when start-up is due; Tick finishes it and begins the loads. A repeated call, during
// or after start-up, changes nothing.
void VideoNetSdk::Initialize(const std::string& gameId, bool) {
    if (starting_ || initialized_) return;
    gameId_ = gameId;
    starting_ = true;
    initDue_ = LocalClock::Now() + LocalClock::FromSeconds(behaviour_.initSeconds);
}

bool VideoNetSdk::IsReady(const std::string& placementId) const {
    return GetPlacementState(placementId) == VideoNetPlacementState::Ready;
}

VideoNetPlacementState VideoNetSdk::GetPlacementState(const std::string& placementId) const {
    auto it = slots_.find(placementId);
    return it == slots_.end() ? VideoNetPlacementState::NotAvailable : it->second.state;
}

void VideoNetSdk::StartLoad(Slot& slot, std::int64_t now) {
    TraceAd(slot.format, "load");
    slot.state = VideoNetPlacementState::Waiting;
    slot.due = now + LocalClock::FromSeconds(behaviour_.Of(slot.format).loadSeconds);
}

// Runs at the end of each frame and moves placements whose time has come: Waiting becomes Ready or
// NoFill, and NoFill goes back to Waiting after RETRY_SECONDS. Ready stays until Show uses the ad.
void VideoNetSdk::Tick() {
    const std::int64_t now = LocalClock::Now();
    if (starting_ && now >= initDue_) {
        starting_ = false;
        initialized_ = true;
        for (const std::string& id : order_) StartLoad(slots_[id], now);
    }
    for (const std::string& id : order_) {
        Slot& slot = slots_[id];
        if (now < slot.due) continue;
        if (slot.state == VideoNetPlacementState::Waiting) {
            const AdFormatBehaviour& b = behaviour_.Of(slot.format);
            // Both numbers are drawn even when the first already means failure, so each load
            // result uses two and the seeded sequence stays in step. With loadError 0.1 and fill
            // 0.5, a load succeeds with a chance of 0.9 * 0.5 = 0.45.
            const bool error = Draw() < b.loadError;
            const bool filled = Draw() < b.fill;
            if (!error && filled) {
                slot.state = VideoNetPlacementState::Ready;
                TraceAd(slot.format, "loaded");
            } else {
                slot.state = VideoNetPlacementState::NoFill;
                slot.due = now + LocalClock::FromSeconds(RETRY_SECONDS);
                TraceAd(slot.format, "load_failed");
            }
        } else if (slot.state == VideoNetPlacementState::NoFill) {
            StartLoad(slot, now);
        }
    }
}

// A failure calls `onFinish` before Show returns; otherwise it is called when the overlay ends, so
// callers must cope with both.
void VideoNetSdk::Show(const std::string& placementId, ShowCallback onFinish) {
    auto it = slots_.find(placementId);
    auto fail = [&](AdFormat format) {
        TraceAd(format, "show_failed");
        if (onFinish) onFinish(placementId, VideoNetShowResult::Failed);
    };
    // An unknown id has no slot to take a format from, so it is traced as an interstitial.
    if (it == slots_.end()) return fail(AdFormat::Interstitial);
    Slot& slot = it->second;
    // One full-screen ad at a time: a second Show fails while `fullScreen_` is set and leaves its
    // placement Ready.
    if (slot.state != VideoNetPlacementState::Ready || fullScreen_) return fail(slot.format);
    const AdFormatBehaviour& b = behaviour_.Of(slot.format);
    // A shown placement loads its next ad at once.
    StartLoad(slot, LocalClock::Now());
    // Drawn after the reload has started, so a failed show also uses up the loaded ad and the
    // placement must wait for the next.
    if (Draw() < b.showError) return fail(slot.format);

    const auto& creatives = AdCreatives::All();
    AdOverlay::Request request;
    request.format = slot.format == AdFormat::Rewarded ? AdFormat::Rewarded : AdFormat::Interstitial;
    // Draw stays below 1, so the index stays below the size; with 4 creatives, 0.99 gives 3. The
    // list must not be empty.
    request.creative = &creatives[static_cast<size_t>(Draw() * static_cast<double>(creatives.size()))];
    request.videoSeconds = b.videoSeconds;
    request.closeAfterSeconds = b.closeAfterSeconds;
    // Drawn for interstitials too, though only a rewarded video that is skipped uses it. The
    // viewer then leaves between 20% and 80% of the way through: for a 6-second video, 0.5 gives 6
    // * (0.2 + 0.3) = 3 seconds.
    const double leave = Draw();
    if (request.format == AdFormat::Rewarded && Draw() < b.skip)
        request.leaveAtSeconds = b.videoSeconds * (0.2 + 0.6 * leave);
    const AdFormat format = request.format;
    TraceAd(format, "shown");
    // The overlay can outlive this object, so the callback checks this weak pointer before it
    // touches `this`.
    std::weak_ptr<bool> alive = alive_;
    fullScreen_ =
        AdOverlay::Open(request, [this, alive, placementId, format, onFinish](AdOverlay::Outcome outcome) {
            if (alive.expired()) return;
            // Cleared before `onFinish` runs, so that callback can show another ad at once.
            fullScreen_ = nullptr;
            VideoNetShowResult result = VideoNetShowResult::Finished;
            // Only a rewarded video closed early counts as Skipped; an interstitial reports
            // Finished whatever the outcome.
            if (format == AdFormat::Rewarded && outcome == AdOverlay::Outcome::ClosedEarly) {
                result = VideoNetShowResult::Skipped;
                TraceAd(format, "skipped");
            } else if (format == AdFormat::Rewarded) {
                TraceAd(format, "reward");
            }
            TraceAd(format, "closed");
            if (onFinish) onFinish(placementId, result);
        });
}

// Does nothing unless the placement is Ready. Unlike Show it starts no new load, so the placement
// stays Ready.
void VideoNetSdk::BannerShow(const std::string& placementId) {
    auto it = slots_.find(placementId);
    if (it == slots_.end() || it->second.state != VideoNetPlacementState::Ready) return;
    // The overlay is built once and then reused: showing it again after BannerHide keeps its
    // creative and position and adds no "shown" trace.
    if (!banner_) {
        const auto& creatives = AdCreatives::All();
        AdOverlay::Request request;
        request.format = AdFormat::Banner;
        request.creative = &creatives[static_cast<size_t>(Draw() * static_cast<double>(creatives.size()))];
        banner_ = AdOverlay::Open(request, {});
        if (bannerPosition_ == VideoNetBannerPosition::TopCenter)
            if (auto* r = banner_->gameObject().GetComponent<UiRect>()) {
                // Pins the strip to the top edge across the full width, and flips the sign of its
                // offset so that the same distance now runs down from the top instead of up from
                // the bottom.
                r->Anchor({0, 1}, {1, 1});
                r->anchoredPosition.y = -r->anchoredPosition.y;
            }
        TraceAd(AdFormat::Banner, "shown");
    }
    banner_->gameObject().SetActive(true);
}

void VideoNetSdk::BannerHide() {
    // Only deactivates the strip, so BannerShow can bring the same one back; before the first show
    // there is nothing to hide.
    if (AdOverlay* b = banner_.get()) b->gameObject().SetActive(false);
}

}  // namespace eng

// Building and running an ad overlay on unscaled time (an ad runs on the viewer's clock, not the game's).
#include "engine/core/services/AdOverlay.h"

#include <cmath>
#include <string>

#include "engine/core/base/Time.h"
#include "engine/core/rx/Observable.h"
#include "engine/core/scene/GameObject.h"
#include "engine/core/ui/UiRect.h"

namespace eng {
namespace {
// Above the screens and the fade overlay (1000): an ad covers everything while it shows.
constexpr int FULL_SCREEN_ORDER = 2000;
// Above the fade overlay but below full-screen ads, which therefore cover a banner.
constexpr int BANNER_ORDER = 1500;
constexpr float BANNER_HEIGHT = 70;  // canvas units; the 750 × 1334 canvas keeps its buttons above it

// Returns the text component so the caller can fill it or keep it for later updates. Bold labels
// get an outline of 3, the others none.
UiText* Label(const char* name, Transform* parent, Vec2 pos, Vec2 size, float fontSize, bool bold) {
    auto* go = GameObject::Create(name, parent);
    go->AddComponent<UiRect>()->At(pos, size);
    auto* t = go->AddComponent<UiText>();
    t->fontSize = fontSize;
    t->bold = bold;
    t->color = Color::White();
    t->outlineColor = Color::FromRgb(0x263238);
    t->outlineWidth = bold ? 3 : 0;
    return t;
}
}  // namespace

// Builds the whole overlay in code and returns it already showing its first frame. onEnded runs at
// most once, from End, with the outcome; for a banner it does not run, as neither Update nor Close
// ends one.
AdOverlay* AdOverlay::Open(const Request& request, std::function<void(Outcome)> onEnded) {
    const bool banner = request.format == AdFormat::Banner;
    auto* root = GameObject::Create(banner ? BANNER_NAME : FULL_SCREEN_NAME);
    // Keeps the ad up across a scene change, so its outcome can still be reported.
    GameObject::DontDestroyOnLoad(root);
    root->AddComponent<Canvas>()->sortingOrder = banner ? BANNER_ORDER : FULL_SCREEN_ORDER;
    auto* rect = root->AddComponent<UiRect>();
    // A banner spans the bottom edge, raised by half its height (35 of 70 units); other formats
    // fill the canvas.
    if (banner)
        rect->Anchor({0, 0}, {1, 0}).At({0, BANNER_HEIGHT / 2}, {0, BANNER_HEIGHT});
    else
        rect->Stretch();
    auto* overlay = root->AddComponent<AdOverlay>();
    overlay->request_ = request;
    overlay->onEnded_ = std::move(onEnded);
    // The full-screen image takes every touch: nothing under an ad can be pressed.
    overlay->background_ = root->AddComponent<UiImage>();

    Transform* tr = &root->transform();
    if (banner) {
        auto* shape = GameObject::Create("Shape", tr);
        shape->AddComponent<UiRect>()->Anchor({0, 0.5f}, {0, 0.5f}).At({50, 0}, {50, 50});
        overlay->shape_ = shape->AddComponent<UiImage>();
        overlay->headline_ = Label("Headline", tr, {0, 0}, {520, 60}, 30, true);
        overlay->body_ = Label("Body", tr, {300, 0}, {120, 40}, 20, false);
    } else {
        auto* shape = GameObject::Create("Shape", tr);
        shape->AddComponent<UiRect>()->At({0, 160}, {360, 360});
        overlay->shape_ = shape->AddComponent<UiImage>();
        overlay->headline_ = Label("Headline", tr, {0, -120}, {700, 140}, 84, true);
        overlay->body_ = Label("Body", tr, {0, -240}, {700, 80}, 36, false);
        auto* badge = Label("AdBadge", tr, {-300, 610}, {120, 60}, 30, true);
        badge->text = "AD";
        overlay->countdown_ = Label("Countdown", tr, {0, -520}, {600, 80}, 40, true);

        auto* close = GameObject::Create("CloseButton", tr);
        close->AddComponent<UiRect>()->At({290, 590}, {110, 110});
        auto* closeImage = close->AddComponent<UiImage>();
        closeImage->sprite = "circle";
        closeImage->color = Color::FromRgb(0x263238, 0.85f);
        auto* closeButton = close->AddComponent<UiButton>();
        closeButton->isCancel = true;  // a gamepad's B closes the ad as it closes a popup
        // The handler holds a Ref and checks it, so a click after the overlay has gone does
        // nothing. The subscription is tied to the close button's object.
        AddTo(closeButton->OnClickAsObservable().Subscribe([self = Ref<AdOverlay>(overlay)](const Unit&) {
            if (AdOverlay* o = self.get()) o->Close();
        }),
              *close);
        Label("Cross", &close->transform(), {0, 0}, {110, 110}, 56, true)->text = "×";
        overlay->closeButton_ = close;
        // An interstitial can be closed only after a moment; a video at any time (without its reward).
        close->SetActive(request.format == AdFormat::Rewarded || request.closeAfterSeconds <= 0);
    }
    // Fills in the content now, because Update changes frames only once the current one has run
    // its time, and not at all for a single-frame creative.
    overlay->ShowFrame(0);
    if (request.format == AdFormat::Rewarded)  // the countdown reads right from the first frame
        overlay->countdown_->text = std::to_string(static_cast<int>(std::ceil(request.videoSeconds)));
    return overlay;
}

void AdOverlay::ShowFrame(size_t index) {
    static const AdCreative plain{"plain", "card", {AdCreativeFrame{}}};
    // A missing or empty creative falls back to the plain one, so the frame count below is never
    // zero.
    const AdCreative& creative =
        request_.creative && !request_.creative->frames.empty() ? *request_.creative : plain;
    // Wraps past the end, which makes clips loop: with 3 frames, index 3 shows frame 0 again.
    frame_ = index % creative.frames.size();
    const AdCreativeFrame& f = creative.frames[frame_];
    if (UiImage* b = background_.get()) b->color = f.background;
    if (UiImage* s = shape_.get()) {
        s->sprite = f.shape.empty() ? "circle" : f.shape;
        s->color = f.accent;
    }
    if (UiText* h = headline_.get()) h->text = f.headline;
    if (UiText* b = body_.get()) b->text = f.body;
}

void AdOverlay::Update() {
    // Once ended, further updates must not report a second outcome.
    if (ended_) return;
    const double dt = Time::unscaledDeltaTime();
    elapsed_ += dt;
    frameElapsed_ += dt;
    if (request_.creative && request_.creative->frames.size() > 1 &&
        frameElapsed_ >= request_.creative->frames[frame_].seconds) {
        // Restarts from zero instead of carrying the excess over. A 1.0 second frame updated every
        // 0.3 seconds changes at 1.2, and a long stall advances by just one frame.
        frameElapsed_ = 0;
        ShowFrame(frame_ + 1);
    }
    switch (request_.format) {
        case AdFormat::Banner:
            return;
        // Time only reveals the close button here; an interstitial stays up until Close is called.
        case AdFormat::Interstitial:
            if (GameObject* c = closeButton_.get();
                c && !c->activeSelf() && elapsed_ >= request_.closeAfterSeconds)
                c->SetActive(true);
            if (UiText* t = countdown_.get()) t->text = "";
            return;
        case AdFormat::Rewarded: {
            // Clamped at zero so a late update cannot show a negative count. Rounding up shows 4.2
            // seconds left as 5, and 0 appears only when the video is over.
            const double left = std::max(0.0, request_.videoSeconds - elapsed_);
            if (UiText* t = countdown_.get()) t->text = std::to_string(static_cast<int>(std::ceil(left)));
            // A negative leave time means the viewer stays. Leaving counts only while video
            // remains: if one long update jumps from 19 to 31 seconds of a 30 second video with a
            // leave time of 20, the outcome is Completed.
            if (request_.leaveAtSeconds >= 0 && elapsed_ >= request_.leaveAtSeconds && left > 0)
                End(Outcome::ClosedEarly);
            else if (left <= 0)
                End(Outcome::Completed);
            return;
        }
    }
}

void AdOverlay::Close() {
    if (ended_ || request_.format == AdFormat::Banner) return;
    // Only a rewarded video can be closed early. Closing an interstitial reports Completed, as
    // does closing a video whose full time has passed.
    const bool videoRunning = request_.format == AdFormat::Rewarded && elapsed_ < request_.videoSeconds;
    End(videoRunning ? Outcome::ClosedEarly : Outcome::Completed);
}

void AdOverlay::End(Outcome outcome) {
    // Set before the callback runs, so a Close made from inside it returns at once.
    ended_ = true;
    // Moved to a local before the object is destroyed, so the call below does not depend on this
    // component's members. It also frees what the callback holds, such as the ad, when this method
    // returns.
    auto onEnded = std::move(onEnded_);
    GameObject::Destroy(&gameObject());
    if (onEnded) onEnded(outcome);
}

}  // namespace eng

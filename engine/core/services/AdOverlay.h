// What a local ad network shows: a full-screen interstitial card (close button after a few seconds), a
// rewarded video with a visible countdown and a close button, or a banner strip at the bottom. Headless it
// is the same object, found by its path ("AdOverlay/CloseButton", "AdBanner"), so scripts and the pilot
// can close it or wait for its end.
#pragma once
#include <functional>

#include "engine/core/scene/Component.h"
#include "engine/core/services/AdCreatives.h"
#include "engine/core/services/AdsConfig.h"
#include "engine/core/ui/UiElements.h"

namespace eng {

class AdOverlay : public Component {
public:
    // How a full-screen ad ended: watched to its end (or an interstitial closed), closed early, or left.
    enum class Outcome { Completed, ClosedEarly };

    static constexpr const char* FULL_SCREEN_NAME = "AdOverlay";
    static constexpr const char* BANNER_NAME = "AdBanner";

    struct Request {
        AdFormat format = AdFormat::Interstitial;
        const AdCreative* creative = nullptr;
        double videoSeconds = 6;       // rewarded: the countdown
        double closeAfterSeconds = 3;  // interstitial: seconds before the close button shows
        double leaveAtSeconds = -1;    // >= 0: the viewer leaves the video then (a drawn skip)
    };

    // Builds the overlay on its own canvas that outlives scene loads; `onEnded` runs once, on the main
    // thread, when it ends (never for a banner, which stays until hidden).
    static AdOverlay* Open(const Request& request, std::function<void(Outcome)> onEnded);

    void Update() override;
    // The close button's press, also what a script's click does.
    void Close();
    double Elapsed() const { return elapsed_; }
    AdFormat Format() const { return request_.format; }

private:
    void ShowFrame(size_t index);
    void End(Outcome outcome);

    Request request_;
    std::function<void(Outcome)> onEnded_;
    double elapsed_ = 0;
    double frameElapsed_ = 0;
    size_t frame_ = 0;
    bool ended_ = false;
    Ref<UiImage> background_;
    Ref<UiImage> shape_;
    Ref<UiText> headline_;
    Ref<UiText> body_;
    Ref<UiText> countdown_;
    Ref<GameObject> closeButton_;
};

}  // namespace eng

// Base of every popup: the show and hide animations, the close button, the outside-tap area, the closing
// callback and the popup trace events.
#pragma once
#include <functional>
#include <string>

#include "engine/core/anim/Animator.h"
#include "engine/core/async/Task.h"
#include "engine/core/scene/Component.h"
#include "engine/core/ui/UiElements.h"

namespace Skirmora {

class PopupBase : public eng::Component {
public:
    // Name of the child whose taps close the popup when closeWhenOutsideTapped is set.
    static constexpr const char* OutsideTapAreaName = "OutsideTapArea";
    // Frames an outside tap blocks further outside taps; seconds the close button blocks itself.
    static constexpr int OUTSIDE_TAP_THROTTLE_FRAMES = 30;
    static constexpr float CLOSE_THROTTLE_SECONDS = 0.5f;

    eng::Ref<eng::UiButton> closeButton;
    bool closeWhenOutsideTapped = false;
    // Set by the opener; run when the popup starts to close (not when it is cleared away).
    std::function<void()> ClosedEvent;

    // Run once the "Show" state has played to its end.
    virtual void OnShown() {}
    // Runs ClosedEvent, plays "Hide", then destroys the popup and runs onCompleted. A popup that is
    // already hiding ignores further calls: a close tap and an outside tap must not close it twice.
    virtual void Hide(std::function<void()> onCompleted = nullptr);
    bool IsHiding() const { return hiding; }

    // Called by PopupManager right after the popup is made from its template, before its first frame.
    void Initialize();
    void OnDestroy() override;

    // The class name without its namespace, as the trace names the popup ("OkPopup").
    std::string Kind() const;

private:
    eng::Task<> PlayHideAndDestroy(std::function<void()> onCompleted);
    void EmitPhase(const char* phase) const;
    eng::Ref<eng::Animator> animator;
    bool hiding = false;
};

}  // namespace Skirmora

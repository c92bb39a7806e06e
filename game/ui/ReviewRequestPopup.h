// The one-time request for a store review; its opener listens to the OK button.
#pragma once
#include "engine/core/rx/Observable.h"
#include "ui/PopupBase.h"

namespace Skirmora {

class ReviewRequestPopup : public PopupBase {
public:
    eng::Ref<eng::UiButton> okButton;

    // Clicks of okButton, one per 30 frames; listening does not close the popup.
    eng::Observable<eng::Unit> OnOkButtonClickAsObservable() const;

    static eng::GameObject* BuildTemplate(eng::Transform* parent);
};

}  // namespace Skirmora

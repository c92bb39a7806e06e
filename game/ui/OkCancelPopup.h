// A question with an OK button the opener listens to and a cancel button that closes the popup.
#pragma once
#include <string>

#include "engine/core/rx/Observable.h"
#include "ui/PopupBase.h"

namespace Skirmora {

class OkCancelPopup : public PopupBase {
public:
    eng::Ref<eng::UiText> titleText;
    eng::Ref<eng::UiText> messageText;
    eng::Ref<eng::UiText> okButtonText;
    eng::Ref<eng::UiText> cancelButtonText;
    eng::Ref<eng::UiButton> okButton;

    void Setup(const std::string& title, const std::string& message, const std::string& okButtonString,
               const std::string& cancelButtonString);
    // Clicks of okButton, one per 30 frames; listening does not close the popup.
    eng::Observable<eng::Unit> OnOkButtonClickAsObservable() const;

    static eng::GameObject* BuildTemplate(eng::Transform* parent);
};

}  // namespace Skirmora

// A message with one button; the button is the popup's close button.
#pragma once
#include <string>

#include "ui/PopupBase.h"

namespace Skirmora {

class OkPopup : public PopupBase {
public:
    eng::Ref<eng::UiText> titleText;
    eng::Ref<eng::UiText> messageText;
    eng::Ref<eng::UiText> okButtonText;

    void Setup(const std::string& title, const std::string& message, const std::string& okButtonString);

    static eng::GameObject* BuildTemplate(eng::Transform* parent);
};

}  // namespace Skirmora

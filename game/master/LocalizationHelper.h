// Sets its label's text from the text table when the object starts ("Category.Key").
#pragma once
#include <string>

#include "engine/core/scene/Component.h"
#include "engine/core/ui/UiElements.h"

namespace CommonLibrary {

class LocalizationHelper : public eng::Component {
public:
    std::string categoryAndKey;

    // The text label on the same object.
    eng::UiText* Text() const;
    // On a text input field it is the hint shown while the field is empty that reads the table.
    void UpdateText();

    void Start() override { UpdateText(); }
    std::string TypeName() const override { return "CommonLibrary::LocalizationHelper"; }
};

}  // namespace CommonLibrary

// The table lookup for one label.
#include "master/LocalizationHelper.h"

#include "engine/core/scene/GameObject.h"
#include "master/LocalizationManager.h"

namespace CommonLibrary {

// Looks up categoryAndKey and writes the result to the input field's placeholder if the object has
// one, otherwise to its text label; a failed lookup writes an empty string.
eng::UiText* LocalizationHelper::Text() const { return gameObject().GetComponent<eng::UiText>(); }

void LocalizationHelper::UpdateText() {
    const std::string text = LocalizationManager::GetLocalizedString(categoryAndKey);
    if (auto* field = gameObject().GetComponent<eng::UiInputField>()) {
        field->placeholder = text;
        return;
    }
    if (eng::UiText* label = Text()) label->text = text;
}

}  // namespace CommonLibrary

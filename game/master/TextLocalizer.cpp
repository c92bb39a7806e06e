// The English text and size, applied once as the label starts.
#include "master/TextLocalizer.h"

#include "engine/core/scene/GameObject.h"
#include "engine/core/ui/UiElements.h"
#include "master/LocalizationManager.h"

namespace CommonLibrary {

void TextLocalizer::Start() {
    if (LocalizationManager::IsJapanese()) return;
    eng::UiText* label = gameObject().GetComponent<eng::UiText>();
    if (!label) return;
    label->text = englishText;
    if (englishFontSize != 0) label->fontSize = static_cast<float>(englishFontSize);
}

}  // namespace CommonLibrary

// The English picture, applied once as the image starts.
#include "master/ImageLocalizer.h"

#include "engine/core/scene/GameObject.h"
#include "engine/core/ui/UiElements.h"
#include "engine/core/ui/UiRect.h"
#include "master/LocalizationManager.h"

namespace CommonLibrary {

void ImageLocalizer::Start() {
    if (LocalizationManager::IsJapanese()) return;
    auto* image = gameObject().GetComponent<eng::UiImage>();
    if (!image) return;
    image->sprite = englishSprite;
    // Native size: the rectangle takes the picture's size whatever its anchors stretch.
    if (auto* rect = gameObject().GetComponent<eng::UiRect>()) {
        const eng::Rect parent = rect->ParentRect() ? rect->ParentRect()->LayoutRect()
                                                    : eng::Rect{0, 0, eng::kCanvasWidth, eng::kCanvasHeight};
        const eng::Vec2 stretch((rect->anchorMax.x - rect->anchorMin.x) * parent.width,
                                (rect->anchorMax.y - rect->anchorMin.y) * parent.height);
        rect->sizeDelta = englishSpriteSize - stretch;
    }
}

}  // namespace CommonLibrary

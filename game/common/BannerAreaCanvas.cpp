// The banner strip's height from the screen's aspect.
#include "common/BannerAreaCanvas.h"

#include "engine/core/app/Application.h"

namespace CommonLibrary {

int BannerAreaCanvas::HeightFor(float aspect, bool android, int normal, int tall) {
    // A 750 by 1334 screen has aspect 1.78 and takes the normal height; 2.0 exactly already takes
    // the tall one, unless `android` is set.
    return (aspect < 2.0f || android) ? normal : tall;
}

void BannerAreaCanvas::Start() {
    eng::UiRect* rect = bannerAreaImageTr.get();
    if (!rect) return;
    const float aspect = static_cast<float>(eng::Screen::height()) / static_cast<float>(eng::Screen::width());
    // Only the height changes; the authored width stays.
    rect->sizeDelta.y = static_cast<float>(HeightFor(aspect, IS_ANDROID, normalHeight, iPhoneXHeight));
}

}  // namespace CommonLibrary

// Sizes the strip kept free at the bottom of the screens for the banner advertisement: taller on
// screens with a notch-sized aspect.
#pragma once
#include <string>

#include "engine/core/scene/Component.h"
#include "engine/core/ui/UiRect.h"

namespace CommonLibrary {

class BannerAreaCanvas : public eng::Component {
public:
    static constexpr int ScreenHeight = 1334;
    static constexpr int ScreenWidth = 750;

    eng::Ref<eng::UiRect> bannerAreaImageTr;
    int normalHeight = 160;   // canvas units, on screens up to twice as high as wide
    int iPhoneXHeight = 220;  // canvas units, on taller screens

    // The height for a screen of height ÷ width `aspect`; every Android screen takes the normal one.
    static int HeightFor(float aspect, bool android, int normalHeight, int tallHeight);
    // This build is not the Android one.
    static constexpr bool IS_ANDROID = false;

    // The fields are set after the component is added, so the height is applied before the first frame.
    void Start() override;
    std::string TypeName() const override { return "CommonLibrary::BannerAreaCanvas"; }
};

}  // namespace CommonLibrary

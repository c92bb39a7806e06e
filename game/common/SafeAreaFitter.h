// Keeps a screen's panel inside the screen's safe area (clear of a phone's notch and rounded corners),
// re-fitting it on the frame after the safe area changes.
#pragma once
#include <string>

#include "engine/core/app/Application.h"
#include "engine/core/scene/Component.h"
#include "engine/core/ui/UiRect.h"

namespace CommonLibrary {

class SafeAreaFitter : public eng::Component {
public:
    eng::Ref<eng::UiRect> panel;

    void Update() override;
    std::string TypeName() const override { return "CommonLibrary::SafeAreaFitter"; }

private:
    // All zero until the first fit, so the first frame always fits.
    eng::ScreenRect lastSafeArea;
};

}  // namespace CommonLibrary

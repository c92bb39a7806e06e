// Anchors the panel to the safe area's share of the screen. The canvas keeps one reference size and is
// letter-boxed, so there is no scaler whose width-or-height match would need setting.
#include "common/SafeAreaFitter.h"

namespace CommonLibrary {

void SafeAreaFitter::Update() {
    eng::UiRect* rect = panel.get();
    if (!rect) return;
    const eng::ScreenRect area = eng::Screen::safeArea();
    if (area == lastSafeArea) return;
    const float w = static_cast<float>(eng::Screen::width()), h = static_cast<float>(eng::Screen::height());
    rect->anchoredPosition = {0, 0};
    rect->sizeDelta = {0, 0};
    rect->anchorMin = {area.x / w, area.y / h};
    rect->anchorMax = {(area.x + area.width) / w, (area.y + area.height) / h};
    lastSafeArea = area;
}

}  // namespace CommonLibrary

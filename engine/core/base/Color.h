// RGBA colour with float channels in 0..1.
#pragma once

namespace eng {

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
    static Color FromHex(unsigned rgb, float alpha = 1.0f) {
        return Color{((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, alpha};
    }
    static Color White() { return {1, 1, 1, 1}; }
};

}  // namespace eng

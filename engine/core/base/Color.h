// An RGBA colour with float channels in 0..1, shared by the game's tables and the engine's UI.
#pragma once
#include <optional>
#include <string_view>

namespace eng {

struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    static constexpr Color White() { return {1.0f, 1.0f, 1.0f, 1.0f}; }

    // "#RRGGBB" (opaque) or "#RRGGBBAA", as authors copy them from a palette; none for anything else.
    static constexpr std::optional<Color> FromHex(std::string_view text) {
        if (text.size() != 7 && text.size() != 9) return std::nullopt;
        if (text[0] != '#') return std::nullopt;
        float channels[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
            const int high = HexDigit(text[1 + i * 2]);
            const int low = HexDigit(text[2 + i * 2]);
            if (high < 0 || low < 0) return std::nullopt;
            channels[i] = static_cast<float>(high * 16 + low) / 255.0f;
        }
        return Color{channels[0], channels[1], channels[2], channels[3]};
    }

    // 0xRRGGBB as written in code for fixed engine colours.
    static constexpr Color FromRgb(unsigned rgb, float alpha = 1.0f) {
        return Color{static_cast<float>((rgb >> 16) & 0xFF) / 255.0f,
                     static_cast<float>((rgb >> 8) & 0xFF) / 255.0f, static_cast<float>(rgb & 0xFF) / 255.0f,
                     alpha};
    }

    friend constexpr bool operator==(const Color&, const Color&) = default;

private:
    static constexpr int HexDigit(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }
};

}  // namespace eng

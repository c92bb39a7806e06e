// How a surface is shaded: colour, blending, lighting and the few patterns the game's looks need.
#pragma once
#include <string>

#include "engine/core/base/Color.h"
#include "engine/core/scene/Math.h"

namespace eng {

enum class MaterialBlend { Opaque, Transparent, Additive };

// Plain data copied by value: a field copies its base caution material this way and owns the copy.
class Material {
public:
    std::string name;
    Color color = Color::White();  // alpha counts only when blended
    MaterialBlend blend = MaterialBlend::Opaque;
    bool lit = true;
    bool useVertexColor = true;
    Color emission{0, 0, 0, 0};  // added after lighting (rgb)
    // Soft light from behind the edges that makes the toy figures read against the sky (0 = off).
    float rim = 0.2f;
    // Darker bevel along the uv edges of flat faces: how much darker, and how wide in uv units.
    float edgeDarken = 0.0f;
    float edgeWidth = 0.04f;
    // Diagonal stripes in world space, so they run on across neighbouring tiles; width 0 = none.
    Color stripeColor{0, 0, 0, 0};
    float stripeWidth = 0.0f;
    // The alpha pulses this many times a second (0 = steady); the caution warning blinks this way.
    float blinkFrequency = 0.0f;

    // An opaque lit material of one colour.
    static Material Solid(const std::string& name, const Color& color);
    // An unlit blended one, drawn over what is already there.
    static Material Overlay(const std::string& name, const Color& color);
};

inline Vec4 ToVec4(const Color& c) { return {c.r, c.g, c.b, c.a}; }

}  // namespace eng

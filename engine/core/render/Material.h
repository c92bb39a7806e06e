// How a surface is shaded: colour, blending, lighting and the few patterns the game's looks need.
#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <string>

namespace eng {

enum class MaterialBlend { Opaque, Transparent, Additive };

// Plain data copied by value: a field copies its base caution material this way and owns the copy.
class Material {
public:
    std::string name;
    glm::vec4 color{1.0f};  // alpha counts only when blended
    MaterialBlend blend = MaterialBlend::Opaque;
    bool lit = true;
    bool useVertexColor = true;
    glm::vec3 emission{0.0f};
    // Soft light from behind the edges that makes the toy figures read against the sky (0 = off).
    float rim = 0.2f;
    // Darker bevel along the uv edges of flat faces: how much darker, and how wide in uv units.
    float edgeDarken = 0.0f;
    float edgeWidth = 0.04f;
    // Diagonal stripes in world space, so they run on across neighbouring tiles; width 0 = none.
    glm::vec4 stripeColor{0.0f};
    float stripeWidth = 0.0f;
    // The alpha pulses this many times a second (0 = steady); the caution warning blinks this way.
    float blinkFrequency = 0.0f;

    // An opaque lit material of one colour.
    static Material Solid(const std::string& name, const glm::vec4& color);
    // An unlit blended one, drawn over what is already there.
    static Material Overlay(const std::string& name, const glm::vec4& color);
};

// 0xRRGGBB to a colour with the given alpha.
glm::vec4 ColorFromHex(std::uint32_t rgb, float alpha = 1.0f);

}  // namespace eng

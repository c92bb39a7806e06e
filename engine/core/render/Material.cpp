// Material presets and the hex colour helper.
#include "engine/core/render/Material.h"

namespace eng {

Material Material::Solid(const std::string& name, const glm::vec4& color) {
    Material m;
    m.name = name;
    m.color = color;
    return m;
}

Material Material::Overlay(const std::string& name, const glm::vec4& color) {
    Material m;
    m.name = name;
    m.color = color;
    m.blend = MaterialBlend::Transparent;
    m.lit = false;
    m.useVertexColor = false;
    m.rim = 0.0f;
    return m;
}

glm::vec4 ColorFromHex(std::uint32_t rgb, float alpha) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f, alpha};
}

}  // namespace eng

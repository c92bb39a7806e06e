// Material presets.
#include "engine/core/render/Material.h"

namespace eng {

// Builds ready-made materials by overriding a few defaults; Overlay also turns off vertex colours
// and rim, so neither tints the given colour.
Material Material::Solid(const std::string& name, const Color& color) {
    Material m;
    m.name = name;
    m.color = color;
    return m;
}

Material Material::Overlay(const std::string& name, const Color& color) {
    Material m;
    m.name = name;
    m.color = color;
    m.blend = MaterialBlend::Transparent;
    m.lit = false;
    m.useVertexColor = false;
    m.rim = 0.0f;
    return m;
}

}  // namespace eng

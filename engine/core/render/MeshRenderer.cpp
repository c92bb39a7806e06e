// Material list and blend-shape weights of a mesh renderer.
#include "engine/core/render/MeshRenderer.h"

namespace eng {

void MeshRenderer::SetMaterial(std::shared_ptr<Material> m) {
    if (materials_.empty()) {
        materials_.push_back(std::move(m));
    } else {
        materials_.front() = std::move(m);
    }
}

float MeshRenderer::GetBlendShapeWeight(int index) const {
    return index >= 0 && index < MAX_BLEND_SHAPES ? weights_[index] : 0.0f;
}

void MeshRenderer::SetBlendShapeWeight(int index, float weight) {
    if (index >= 0 && index < MAX_BLEND_SHAPES) weights_[index] = weight;
}

}  // namespace eng

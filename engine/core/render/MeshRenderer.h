// Draws a mesh with a list of materials: the first is the surface, each further one an overlay on it.
#pragma once
#include <memory>
#include <vector>

#include "engine/core/base/Color.h"
#include "engine/core/render/Material.h"
#include "engine/core/render/MeshData.h"
#include "engine/core/scene/Component.h"

namespace eng {

class MeshRenderer : public Component {
public:
    static constexpr int MAX_BLEND_SHAPES = 2;

    std::shared_ptr<const MeshData> mesh;
    // Mixes the whole surface toward this colour by its alpha (the white flash of a hit).
    Color flash{1, 1, 1, 0};

    const std::vector<std::shared_ptr<Material>>& materials() const { return materials_; }
    // Replaces the list with a copy of `list`, kept in the renderer's own storage (which allocates only
    // when it must grow); an empty list draws nothing.
    void SetMaterials(const std::vector<std::shared_ptr<Material>>& list) { materials_ = list; }
    // Room for `count` materials, so a later SetMaterials of that many needs no allocation.
    void ReserveMaterials(std::size_t count) { materials_.reserve(count); }
    // The first material, or nullptr.
    std::shared_ptr<Material> material() const { return materials_.empty() ? nullptr : materials_.front(); }
    void SetMaterial(std::shared_ptr<Material> m);

    // Weights run 0..100 per blend shape of the mesh; shapes beyond the second are not drawn.
    float GetBlendShapeWeight(int index) const;
    void SetBlendShapeWeight(int index, float weight);

private:
    std::vector<std::shared_ptr<Material>> materials_;
    float weights_[MAX_BLEND_SHAPES] = {0, 0};
};

}  // namespace eng

// The bounds are the same sums as a look from scratch, so a look that works them out again only after a
// move answers bit for bit as one that always does.
#include "TileLook.h"

namespace app {
using namespace eng;

void TileLook::Place(const Transform& t, const BoxCollider& box, unsigned moved, unsigned scaled) {
    const Vec3 size = box.size() * t.lossyScale();
    const Vec3 center = t.position() + box.center();
    view_.center = center;
    view_.halfX = size.x * 0.5f;
    view_.halfZ = size.z * 0.5f;
    top_ = center.y + size.y * 0.5f;
    moved_ = moved;
    scaled_ = scaled;
    boxSize_ = box.size();
    boxCenter_ = box.center();
    placed_ = true;
}

bool TileLook::LookAfresh(GameObject* tile, BoxCollider* box, MeshRenderer* renderer, GroundMap::Tile& view,
                          bool& sinking) {
    sinking = false;
    if (!tile || !box || !tile->activeInHierarchy() || !box->isActiveAndEnabled()) return false;
    const Transform& t = tile->transform();
    const Vec3 size = box->size() * t.lossyScale();
    const Vec3 center = t.position() + box->center();
    if (center.y + size.y * 0.5f < SINKING_TOP) {
        sinking = true;
        return false;
    }
    view = {center, size.x * 0.5f, size.z * 0.5f, renderer && renderer->materials().size() > 1};
    return true;
}

}  // namespace app

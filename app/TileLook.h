// One tile of the field as the pilot sees it: standing or not, its bounds and whether it is warned, its
// bounds worked out again only when its transform or box moved on (most tiles stand still all match).
#pragma once
#include "GroundMap.h"
#include "engine/core/base/SameBits.h"
#include "engine/core/physics/Colliders.h"
#include "engine/core/render/MeshRenderer.h"
#include "engine/core/scene/GameObject.h"

namespace app {

class TileLook {
public:
    explicit TileLook(eng::GameObject* tile)
        : object_(tile),
          box_(tile ? tile->GetComponent<eng::BoxCollider>() : nullptr),
          renderer_(tile ? tile->GetComponent<eng::MeshRenderer>() : nullptr) {}

    // Whether the tile is seen standing (there, switched on, colliding and not sunk below the field), and
    // then how (`view`). A tile seen sinking is `sunk` from then on: tiles only move down. Inlined into
    // the pilot's loops over the tiles: the call was a sixth of the look.
    [[gnu::always_inline]] bool Look() {
        eng::GameObject* tile = object_.get();
        eng::BoxCollider* box = box_;
        if (!tile || !box || !tile->activeInHierarchy() || !box->isActiveAndEnabled()) return false;
        const eng::Transform& t = tile->transform();
        const unsigned moved = t.worldStamp(), scaled = t.scaleStamp();
        if (!placed_ || moved != moved_ || scaled != scaled_ || !eng::SameBits(box->size(), boxSize_) ||
            !eng::SameBits(box->center(), boxCenter_))
            Place(t, *box, moved, scaled);
        if (top_ < SINKING_TOP) {
            sunk_ = true;
            return false;
        }
        // A warned tile wears the striped look on top of its own.
        view_.warned = renderer_ && renderer_->materials().size() > 1;
        return true;
    }
    // The same look worked out from scratch every time, as the pilot once did.
    static bool LookAfresh(eng::GameObject* tile, eng::BoxCollider* box, eng::MeshRenderer* renderer,
                           GroundMap::Tile& view, bool& sinking);

    const GroundMap::Tile& view() const { return view_; }
    bool sunk() const { return sunk_; }
    eng::GameObject* object() const { return object_.get(); }

private:
    static constexpr float SINKING_TOP = -0.3f;  // a tile whose top is below this is sinking out of play
    void Place(const eng::Transform& t, const eng::BoxCollider& box, unsigned moved, unsigned scaled);

    eng::Ref<eng::GameObject> object_;
    eng::BoxCollider* box_ = nullptr;
    eng::MeshRenderer* renderer_ = nullptr;
    bool sunk_ = false;
    GroundMap::Tile view_;
    // What the bounds were worked out from: the transform's stamps and the box's own size and middle.
    bool placed_ = false;
    unsigned moved_ = 0, scaled_ = 0;
    eng::Vec3 boxSize_{0}, boxCenter_{0};
    float top_ = 0;
};

}  // namespace app

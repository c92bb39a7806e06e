// The ring under the player that makes it findable among all fighters; it turns to the caution colour
// and pulses faster while the player stands close to a drop or on a warned tile.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "arena/GroundFooting.h"
#include "engine/core/render/Material.h"
#include "engine/core/render/MeshRenderer.h"
#include "engine/core/scene/Component.h"
#include "sound/SoundData.h"

namespace Skirmora {

class FieldController;
class CharaControllerBase;

class PlayerMarker : public eng::Component {
public:
    // Closer than this to a drop (world units from the feet) counts as near the edge: under half a second
    // of running.
    static constexpr float EDGE_MARGIN = 1.5f;
    float edgeMargin = EDGE_MARGIN;

    // The ring under `chara`'s feet, a child of its node; it reads the field's tiles for the warning.
    static PlayerMarker* Attach(CharaControllerBase& chara);
    void SetField(FieldController* field);

    // Whether this frame shows the caution look.
    bool IsWarning() const { return warning; }
    static bool WarnsFor(GroundFooting::Footing footing) {
        return footing == GroundFooting::Footing::NearEdge || footing == GroundFooting::Footing::Warned;
    }

    void Update() override;
    std::string TypeName() const override { return "Skirmora::PlayerMarker"; }

private:
    eng::Ref<CharaControllerBase> chara;
    eng::Ref<FieldController> field;
    eng::Ref<eng::GameObject> ring;
    eng::Ref<eng::MeshRenderer> ringRenderer;
    std::shared_ptr<eng::Material> calmMaterial, cautionMaterial;
    std::vector<GroundFooting::TileParts> fieldTiles;
    std::vector<GroundFooting::Tile> tiles;
    std::shared_ptr<CommonLibrary::SoundData> warnedSe;
    GroundFooting::Footing lastFooting = GroundFooting::Footing::Firm;
    float clock = 0.0f;
    bool warning = false;
    unsigned frameTick = 0;
};

}  // namespace Skirmora

// One character's floating name label; it becomes a compact edge marker with an arrow and a short name
// when the character is off screen. The player's label is larger and points down at the player.
#pragma once
#include <memory>
#include <string>

#include "engine/core/scene/Math.h"
#include "engine/core/ui/UiElements.h"
#include "engine/core/ui/UiRect.h"
#include "match/InGameCharaData.h"

namespace Skirmora {

class CharaNameUi : public eng::Component {
public:
    static constexpr float Width = 270, Height = 100, HalfWidth = 135, HalfHeight = 50;
    // Labels float this many HUD units above their character's feet: just over the head.
    static constexpr float LABEL_OFFSET_Y = 175;
    // Where a label goes when there is no room above its character: under the feet.
    static constexpr float BELOW_OFFSET_Y = -40;
    // The strip along the top kept for the clock and the knock-out badge, in HUD units.
    static constexpr float TOP_BAND = 150;
    // An edge marker's half size: the arrow beside a short name.
    static constexpr float EDGE_HALF_WIDTH = 80, EDGE_HALF_HEIGHT = 34;
    // Code points of the name an edge marker shows.
    static constexpr int SHORT_NAME_LENGTH = 4;
    // Where a dead computer character's label waits, far outside the HUD.
    static constexpr float PARKED = 5000;

    static constexpr float FONT_SIZE = 28, PLAYER_FONT_SIZE = 38, EDGE_FONT_SIZE = 24;

    eng::Ref<eng::UiImage> arrowImage;
    eng::Ref<eng::UiText> charaNameText;
    // The small triangle under the player's name pointing at the player.
    eng::Ref<eng::UiImage> pointerImage;

    void Initialize(const InGameCharaData& inGameCharaData);
    void SetArrowEnabled(bool isEnabled);
    // Aims the arrow of an edge marker along `direction` (a unit vector towards the character).
    void UpdateArrow(eng::Vec2 direction);
    // Full label over the character, or the compact edge marker.
    void SetEdgeMarker(bool isEdge);
    eng::UiRect* ArrowImageTr() const { return arrowImageTr.get(); }
    // Half the size the label takes on screen now, for keeping labels apart.
    eng::Vec2 HalfExtent() const;

    // Where one frame puts the label, from p (the character's point in the holder's local units) and the
    // projection's depth; arrow says whether this frame shows (true), hides (false) or leaves it (parked).
    struct Placement {
        eng::Vec2 position{0, 0};
        enum class Arrow { Leave, Show, Hide } arrow = Arrow::Leave;
        bool aimArrow = false;
        eng::Vec2 direction{0, 0};
        // The character is out of sight (or under the top band): a compact marker at the edge.
        bool edge = false;
    };
    // `half` is the full label's half size on screen.
    static Placement Place(eng::Vec2 p, float depth, eng::Vec2 holderSize, bool isPlayer, bool isAlive,
                           eng::Vec2 half = {HalfWidth, HalfHeight});
    // The first `count` code points of a UTF-8 name.
    static std::string ShortName(const std::string& name, int count = SHORT_NAME_LENGTH);

    // The template: a label of the fixed size with its name text, arrow and pointer.
    static eng::GameObject* BuildTemplate(eng::Transform* parent);

private:
    eng::Ref<eng::UiRect> arrowImageTr;
    std::string fullName, shortName;
    eng::Vec2 fullHalfExtent{HalfWidth, HalfHeight};
    bool isPlayerLabel = false;
    bool isEdgeMarker = false;
};

}  // namespace Skirmora

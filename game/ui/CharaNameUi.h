// One character's floating name label; it becomes an edge marker with an arrow when the character is off
// screen.
#pragma once
#include <memory>

#include "engine/core/scene/Math.h"
#include "engine/core/ui/UiElements.h"
#include "engine/core/ui/UiRect.h"
#include "match/InGameCharaData.h"

namespace Skirmora {

class CharaNameUi : public eng::Component {
public:
    static constexpr float Width = 270, Height = 100, HalfWidth = 135, HalfHeight = 50;
    // Labels float this many HUD units above their character.
    static constexpr float LABEL_OFFSET_Y = 200;
    // Where a dead computer character's label waits, far outside the HUD.
    static constexpr float PARKED = 5000;

    eng::Ref<eng::UiImage> arrowImage;
    eng::Ref<eng::UiText> charaNameText;

    void Initialize(const InGameCharaData& inGameCharaData);
    void SetArrowEnabled(bool isEnabled);
    void UpdateArrow(eng::Vec2 direction);
    eng::UiRect* ArrowImageTr() const { return arrowImageTr.get(); }

    // Where one frame puts the label, from p (the character's point in the holder's local units) and the
    // projection's depth; arrow says whether this frame shows (true), hides (false) or leaves it (parked).
    struct Placement {
        eng::Vec2 position{0, 0};
        enum class Arrow { Leave, Show, Hide } arrow = Arrow::Leave;
        bool aimArrow = false;
        eng::Vec2 direction{0, 0};
    };
    static Placement Place(eng::Vec2 p, float depth, eng::Vec2 holderSize, bool isPlayer, bool isAlive);

    // The template: a label of the fixed size with its name text and arrow.
    static eng::GameObject* BuildTemplate(eng::Transform* parent);

private:
    eng::Ref<eng::UiRect> arrowImageTr;
};

}  // namespace Skirmora

// Places every name label once a frame: each where its character is, then all of them spread apart so
// none covers another.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/scene/Component.h"
#include "engine/core/scene/Math.h"
#include "match/InGameCharaData.h"

namespace eng {
class Transform;
class UiRect;
}  // namespace eng

namespace Skirmora {

class CharaNameUi;
class InGameUi;

class NameLabelBoard : public eng::Component {
public:
    // HUD units kept free between two labels.
    static constexpr float GAP = 6.0f;
    // How many steps away from its spot a label may be moved to find room.
    static constexpr int SPREAD_ROUNDS = 12;

    // A label's rectangle while the labels are spread; a pinned one (the player's) does not move.
    struct Box {
        eng::Vec2 center{0, 0};
        eng::Vec2 half{0, 0};
        bool pinned = false;
    };
    // Moves each box that is not pinned, in order, to the nearest spot inside [low, high] where it covers
    // neither a pinned box nor one placed before it (steps of about half its size, up and down first);
    // the same boxes in the same order always land in the same places.
    static void Spread(std::vector<Box>& boxes, eng::Vec2 low, eng::Vec2 high, float gap = GAP,
                       int rounds = SPREAD_ROUNDS);

    void SetHud(InGameUi* hud);
    void Add(CharaNameUi& label, eng::Transform& charaTr, std::shared_ptr<InGameCharaData> data);

    void LateUpdate() override;
    std::string TypeName() const override { return "Skirmora::NameLabelBoard"; }

private:
    struct Entry {
        eng::Ref<CharaNameUi> label;
        eng::Ref<eng::UiRect> rect;
        eng::Ref<eng::GameObject> chara;
        std::shared_ptr<InGameCharaData> data;
    };
    eng::Ref<InGameUi> hud;
    std::vector<Entry> entries;
    // Reused every frame: the boxes being spread and which entry each belongs to.
    std::vector<Box> boxes;
    std::vector<int> owners;
};

}  // namespace Skirmora

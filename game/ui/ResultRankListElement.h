// One row of the result ranking: rank, name, a blue background for the player's own row, and its slide in.
#pragma once
#include "engine/core/anim/Animator.h"
#include "engine/core/ui/UiElements.h"
#include "match/InGameCharaData.h"

namespace Skirmora {

class ResultRankListElement : public eng::Component {
public:
    // The template's height; the result screen fits each copy to the roster.
    static constexpr float ROW_HEIGHT = 40;

    eng::Ref<eng::UiText> rankText;
    eng::Ref<eng::UiImage> bgImage;
    eng::Ref<eng::UiText> nameText;
    eng::Ref<eng::Animator> slideAnimator;

    void Initialize(int rank, const InGameCharaData& inGameCharaData);
    // Takes a row `height` high (its type grows with it) and slides in `delay` seconds after the list shows.
    void Fit(float height, float delay);
    int Rank() const { return rank; }

    static eng::GameObject* BuildTemplate(eng::Transform* parent);

private:
    int rank = 0;
};

}  // namespace Skirmora

// One row of the result ranking: rank, name, and a blue background for the player's own row.
#pragma once
#include "engine/core/ui/UiElements.h"
#include "match/InGameCharaData.h"

namespace Skirmora {

class ResultRankListElement : public eng::Component {
public:
    static constexpr float ROW_HEIGHT = 40;

    eng::Ref<eng::UiText> rankText;
    eng::Ref<eng::UiImage> bgImage;
    eng::Ref<eng::UiText> nameText;

    void Initialize(int rank, const InGameCharaData& inGameCharaData);
    int Rank() const { return rank; }

    static eng::GameObject* BuildTemplate(eng::Transform* parent);

private:
    int rank = 0;
};

}  // namespace Skirmora

// One row of the character list: the character's portrait and name, the selection mark, and the lock
// cover with its condition while the character is locked. A tap marks an owned character or buys a
// coin character the player can afford.
#pragma once
#include <functional>

#include "engine/core/ui/UiElements.h"

namespace Skirmora {

class PlayableCharaData;

class CharaSelectListElement : public eng::Component {
public:
    static constexpr float ROW_HEIGHT = 168;
    static constexpr float ROW_WIDTH = 580;

    eng::Ref<eng::UiText> charaNameText;
    eng::Ref<eng::GameObject> selectedImage;
    eng::Ref<eng::UiButton> button;
    eng::Ref<eng::GameObject> lockedObj;
    eng::Ref<eng::UiText> unlockConditionText;
    // Looks only: the price tag of a coin row, dimmed while the player cannot afford it.
    eng::Ref<eng::UiImage> priceTag;

    int CharaId() const { return charaId; }
    void Setup(const PlayableCharaData& charaData, std::function<void()> onCharaChanged);
    void SetSelected(bool isSelected);
    // A locked coin row the player has the coins for.
    bool IsAffordable() const;

    static eng::GameObject* BuildTemplate(eng::Transform* parent);

private:
    void OnClicked();
    const PlayableCharaData* data = nullptr;
    std::function<void()> onCharaChanged;
    int charaId = 0;
};

}  // namespace Skirmora

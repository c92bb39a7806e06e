// The new-character announcement: the character large and turning, its name, and the button that takes
// it as the player's character.
#pragma once
#include <functional>

#include "ui/PopupBase.h"

namespace Skirmora {

class PlayableCharaData;

class CharaGetPopup : public PopupBase {
public:
    eng::Ref<eng::UiText> charaNameText;
    eng::Ref<eng::UiButton> changeCharaButton;

    // onCharaChanged runs after the take button has set the current character and closed the popup.
    void Setup(const PlayableCharaData& charaData, std::function<void()> onCharaChanged);

    static eng::GameObject* BuildTemplate(eng::Transform* parent);
};

}  // namespace Skirmora

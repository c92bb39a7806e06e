// The character list: one row per character of the table in a scrolling view, the coin balance, the
// marked choice and OK, which reports whether the choice differs from the current character.
#pragma once
#include <functional>
#include <vector>

#include "engine/core/ui/UiRect.h"
#include "engine/core/ui/UiScrollRect.h"
#include "ui/PopupBase.h"

namespace Skirmora {

class CharaSelectListElement;

class CharaSelectPopup : public PopupBase {
public:
    eng::Ref<eng::UiRect> itemHolderTr;
    std::string listElementTemplate = "CharaSelectListElement";
    eng::Ref<eng::UiButton> okButton;
    // Looks only: the list's viewport and the coin balance.
    eng::Ref<eng::UiScrollRect> scrollRect;
    eng::Ref<eng::UiText> coinAmountText;

    int TempSelectCharaId() const { return tempSelectCharaId; }
    const std::vector<eng::Ref<CharaSelectListElement>>& Rows() const { return charaSelectElementList; }
    // The row of a character, or nullptr.
    CharaSelectListElement* RowOf(int charaId) const;

    // onCharaSelected(isCharaChanged) runs on OK only; closing otherwise drops the marked choice.
    void SetUp(int currentCharaId, std::function<void(bool)> onCharaSelected);

    static eng::GameObject* BuildTemplate(eng::Transform* parent);

private:
    int tempSelectCharaId = 0;
    std::vector<eng::Ref<CharaSelectListElement>> charaSelectElementList;
};

}  // namespace Skirmora

// A short notice naming a character the player knocked out; it destroys itself when its "Show" ends.
#pragma once
#include "engine/core/anim/Animator.h"
#include "engine/core/ui/UiElements.h"
#include "match/InGameCharaData.h"

namespace Skirmora {

class BeatedCharaUi : public eng::Component {
public:
    eng::Ref<eng::UiText> charaNameText;

    void Initialize(const InGameCharaData& inGameCharaData);

    static eng::GameObject* BuildTemplate(eng::Transform* parent);

private:
    eng::Ref<eng::Animator> animator;
};

}  // namespace Skirmora

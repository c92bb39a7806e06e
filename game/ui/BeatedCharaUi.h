// A short notice naming a character the player knocked out; when its "Show" ends it switches itself off
// for the HUD to show again (or, made on its own, destroys itself).
#pragma once
#include "engine/core/anim/Animator.h"
#include "engine/core/ui/UiElements.h"
#include "match/InGameCharaData.h"

namespace Skirmora {

class BeatedCharaUi : public eng::Component {
public:
    eng::Ref<eng::UiText> charaNameText;

    void Initialize(const InGameCharaData& inGameCharaData);
    // Kept by the HUD and shown again: it switches off instead of going when its show ends.
    bool pooled = false;
    bool IsShowing() const { return showing; }

    void Update() override;
    std::string TypeName() const override { return "Skirmora::BeatedCharaUi"; }

    static eng::GameObject* BuildTemplate(eng::Transform* parent);

private:
    eng::Ref<eng::Animator> animator;
    bool showing = false;
};

}  // namespace Skirmora

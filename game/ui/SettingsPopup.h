// The sound switch: opening re-applies the saved setting, each change applies at once, closing saves.
#pragma once
#include "ui/PopupBase.h"

namespace Skirmora {

class SettingsPopup : public PopupBase {
public:
    eng::Ref<eng::UiToggle> soundToggle;

    void Setup();

    static eng::GameObject* BuildTemplate(eng::Transform* parent);

private:
    static void ApplySound(bool isOn);
};

}  // namespace Skirmora

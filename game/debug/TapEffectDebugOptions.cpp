// Reads and sets the run-long tap effect manager's switch (made on first use, like every other caller does).
#include "debug/TapEffectDebugOptions.h"

#include <memory>

#include "common/TapEffectManager.h"
#include "debug/DebugOptions.h"
#include "engine/core/debug/DebugPanel.h"

namespace Skirmora {

void TapEffectDebugOptions::Register() {
    eng::DebugOption tapEffects;
    tapEffects.member = "TapEffectIsActive";
    tapEffects.category = DebugOptions::GeneralCategory;
    tapEffects.displayName = "Tap effects";
    tapEffects.sortPriority = 10;
    tapEffects.getToggle = [] {
        const CommonLibrary::TapEffectManager* manager = CommonLibrary::TapEffectManager::Instance();
        return manager != nullptr && manager->IsActive();
    };
    tapEffects.setToggle = [](bool on) {
        if (CommonLibrary::TapEffectManager* manager = CommonLibrary::TapEffectManager::Instance())
            manager->SetIsActive(on);
    };
    eng::DebugPanel::AddToggleContainer(CONTAINER_NAME, std::move(tapEffects));
}

}  // namespace Skirmora

// The read-out group starts hidden with every match; the switch shows it for the match being played.
#include "scenes/MainGameUiDebugOptions.h"

#include <memory>

#include "debug/DebugOptions.h"
#include "engine/core/debug/DebugPanel.h"
#include "scenes/MainGameUiScene.h"

namespace Skirmora {

void MainGameUiDebugOptions::Register() {
    eng::DebugOption readouts;
    readouts.member = "ShowDebugReadouts";
    readouts.category = DebugOptions::DebugCategory;
    readouts.displayName = "Debug read-outs";
    readouts.sortPriority = 20;
    readouts.getToggle = [] {
        const MainGameUiScene* ui = MainGameUiScene::Instance();
        const eng::GameObject* group = ui ? ui->debugObj.get() : nullptr;
        return group != nullptr && group->activeSelf();
    };
    readouts.setToggle = [](bool on) {
        MainGameUiScene* ui = MainGameUiScene::Instance();
        if (eng::GameObject* group = ui ? ui->debugObj.get() : nullptr) group->SetActive(on);
    };
    eng::DebugPanel::AddToggleContainer(CONTAINER_NAME, std::move(readouts));
}

}  // namespace Skirmora

// Boot-time service start-up.
#include "scenes/BootServices.h"

#include <memory>

#include "data/GameManager.h"

namespace Skirmora {

void BootServices::StartGameManager(std::function<void()> onInitialized) {
    CommonLibrary::GameManager::Instance()->AddInitializedListener(std::move(onInitialized));
}

void BootServices::StartPlatformServices(std::function<void()> onCompleted) { onCompleted(); }

}  // namespace Skirmora

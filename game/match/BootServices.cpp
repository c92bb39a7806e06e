// Boot-time service start-up.
#include "match/BootServices.h"

#include <memory>

#include "engine/core/rx/Sources.h"

namespace Skirmora {

void BootServices::StartGameManager(std::function<void()> onInitialized) {
    // The start-up notification arrives on the next frame, as the manager's own would.
    auto sub = std::make_shared<eng::Subscription>();
    *sub = eng::TimerFrame(1).Subscribe([onInitialized, sub](const eng::Unit&) { onInitialized(); });
}

void BootServices::StartPlatformServices(std::function<void()> onCompleted) { onCompleted(); }

}  // namespace Skirmora

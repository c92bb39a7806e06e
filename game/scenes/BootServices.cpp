// Boot-time service start-up.
#include "scenes/BootServices.h"

#include <memory>
#include <string>

#include "data/GameManager.h"
#include "services/ATTManager.h"
#include "services/AdManager.h"
#include "services/MetricsManager.h"
#include "ui/OkPopup.h"
#include "ui/PopupManager.h"

namespace Skirmora {
namespace {
// The two game-wide popups for rewarded videos, opened anew for every request that fails.
void OpenAdErrorPopup(const char* message) {
    if (PopupManager* manager = PopupManager::Instance())
        if (OkPopup* popup = manager->OkPopup()) popup->Setup(BootServices::AD_ERROR_TITLE, message, "OK");
}
}  // namespace

void BootServices::StartGameManager(std::function<void()> onInitialized) {
    CommonLibrary::GameManager::Instance()->AddInitializedListener(std::move(onInitialized));
}

void BootServices::StartPlatformServices(std::function<void()> onCompleted) {
    auto done = std::make_shared<std::function<void()>>(std::move(onCompleted));
    CommonLibrary::ATTManager* consent = CommonLibrary::ATTManager::Instance();
    auto rest = [done] {
        // Both services are only started here; the boot does not wait for either.
        if (AdManager* ads = AdManager::Instance())
            ads->Initialize(
                nullptr, [] { OpenAdErrorPopup(AD_PLAY_ERROR_MESSAGE); },
                [] { OpenAdErrorPopup(AD_NOT_READY_MESSAGE); });
        if (MetricsManager* metrics = MetricsManager::Instance())
            metrics->Initialize([] { MetricsManager::Instance()->SendBootEvent(); });
        if (*done) (*done)();
    };
    if (consent)
        consent->Initialize(rest);
    else
        rest();
}

}  // namespace Skirmora

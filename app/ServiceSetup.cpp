// Service settings of the run.
#include "ServiceSetup.h"

#include <filesystem>

#include "engine/core/base/Log.h"
#include "engine/core/services/AdsConfig.h"
#include "engine/core/services/ServiceSettings.h"

#if SKIRMORA_HAS_DESKTOP
#include "engine/core/services/PlatformClass.h"
#include "engine/desktop/DesktopNotifications.h"
#endif

namespace app {

// Fills the shared service settings in place, then takes the ads configuration from one source:
// the file named in the options, else ads.json in the data folder if it exists, else whatever
// AdsConfig::Current() already holds. The settings are written first, so they stay changed even
// when a bad named file makes the function return false.
bool SetUpServices(const Options& options, const std::string& dataDir, std::string& error) {
    eng::ServiceSettings& settings = eng::ServiceSettings::Current();
    settings.dataDir = dataDir;
    settings.adsFile = options.adsFile;
    settings.analyticsDisabled = options.noAnalytics;

    if (!options.adsFile.empty()) {
        auto config = eng::AdsConfig::Load(options.adsFile, error);
        if (!config) return false;
        eng::AdsConfig::Current() = *config;
    } else if (const auto file = std::filesystem::path(dataDir) / "ads.json"; std::filesystem::exists(file)) {
        // A separate string keeps this failure out of `error`, because the function goes on and
        // still returns true.
        std::string problem;
        if (auto config = eng::AdsConfig::Load(file.string(), problem))
            eng::AdsConfig::Current() = *config;
        else
            eng::Log::Error("ads.json ignored: " + problem);
    }

#if SKIRMORA_HAS_DESKTOP
    // Headless runs only trace the plug-in's calls; the window shows real desktop notifications.
    if (!options.headless) eng::PlatformClass::SetBackend(std::make_shared<eng::DesktopNotifications>());
#endif
    return true;
}

}  // namespace app

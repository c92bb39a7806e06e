// Each call opens the plug-in's class, calls it and releases it again, also when the call throws.
#include "services/LocalNotificationManager.h"

#include <cstdint>

#include "common/BuildSettings.h"
#include "engine/core/services/PlatformClass.h"

namespace CommonLibrary {

void LocalNotificationManager::SendNotification(const std::string& message, int interval) {
    eng::PlatformClass plugin(Skirmora::BuildSettings::NotificationPluginClass);
    plugin.CallStatic("sendNotification", {static_cast<std::int32_t>(interval),
                                           static_cast<std::int32_t>(NOTIFICATION_ID), message});
}

void LocalNotificationManager::ClearNotification() {
    eng::PlatformClass plugin(Skirmora::BuildSettings::NotificationPluginClass);
    plugin.CallStatic("clearNotification", {static_cast<std::int32_t>(NOTIFICATION_ID)});
}

}  // namespace CommonLibrary

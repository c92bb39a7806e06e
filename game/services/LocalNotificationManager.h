// Scheduling and clearing the game's one local notification through the notification plug-in's platform
// class. Nothing in the game schedules one yet.
#pragma once
#include <string>

#include "engine/core/scene/Component.h"

namespace CommonLibrary {

class LocalNotificationManager : public eng::Component {
public:
    static constexpr int NOTIFICATION_ID = 1;

    // Calls the plug-in's "sendNotification"(interval, 1, message); the interval's unit is the plug-in's
    // (the desktop one takes seconds). A failing call raises eng::PlatformCallError after the handle is gone.
    static void SendNotification(const std::string& message, int interval);
    // Calls the plug-in's "clearNotification"(1).
    static void ClearNotification();
};

}  // namespace CommonLibrary

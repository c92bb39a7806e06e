// The desktop notification plug-in: the two methods with their arguments are accepted, anything else is
// refused with an error that reaches the caller after the handle is released; libnotify is not loaded
// until a notification is due.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include "engine/core/services/PlatformClass.h"
#include "engine/desktop/DesktopNotifications.h"

TEST(DesktopNotifications, AcceptsTheTwoMethodsAndRefusesWhatItDoesNotKnow) {
    eng::PlatformClass::SetBackend(std::make_shared<eng::DesktopNotifications>());
    {
        eng::PlatformClass plugin("com.example.skirmora.LocalNotification");
        // An hour away: scheduled and then cleared again, so nothing is shown by this test.
        EXPECT_NO_THROW(plugin.CallStatic("sendNotification", {3600, 1, std::string("test")}));
        EXPECT_NO_THROW(plugin.CallStatic("clearNotification", {1}));
    }
    EXPECT_EQ(dlopen("libnotify.so.4", RTLD_LAZY | RTLD_NOLOAD), nullptr);
    struct Bad {
        const char* method;
        std::vector<eng::PlatformArg> args;
    };
    for (const Bad& b :
         {Bad{"vibrate", {1}}, Bad{"sendNotification", {std::string("soon"), 1, std::string("x")}},
          Bad{"sendNotification", {60, 1}}, Bad{"clearNotification", {}}}) {
        SCOPED_TRACE(b.method);
        eng::PlatformClass plugin("com.example.skirmora.LocalNotification");
        EXPECT_THROW(plugin.CallStatic(b.method, b.args), eng::PlatformCallError);
    }
    eng::PlatformClass::SetBackend(nullptr);
}

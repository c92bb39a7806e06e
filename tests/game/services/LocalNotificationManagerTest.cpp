// The notification plug-in's calls: method names and argument order, and the handle released also when
// the platform call fails, the failure reaching the caller.
#include <gtest/gtest.h>

#include "engine/core/services/PlatformClass.h"
#include "services/LocalNotificationManager.h"

namespace {
// Records what the notification manager sends to the platform, in place of a real plug-in. Open
// counts and hands out the object itself as the handle, CallStatic keeps the last method and
// arguments, and Release counts the handles given back. With failCalls set, the call throws after
// recording, so opened and released can be compared on the failing path too.
struct FakePlugin : eng::PlatformBackend {
    int opened = 0, released = 0;
    bool failCalls = false;
    std::string method;
    std::vector<eng::PlatformArg> args;
    void* Open(const std::string&) override { return ++opened, this; }
    void CallStatic(void*, const std::string& m, const std::vector<eng::PlatformArg>& a) override {
        method = m;
        args = a;
        if (failCalls) throw eng::PlatformCallError("the plug-in refused");
    }
    void Release(void*) override { ++released; }
};
}  // namespace

TEST(LocalNotificationManager, CallsThePluginAndReleasesItsHandleEvenWhenTheCallFails) {
    auto plugin = std::make_shared<FakePlugin>();
    eng::PlatformClass::SetBackend(plugin);

    CommonLibrary::LocalNotificationManager::SendNotification("また遊んでね", 3600);
    EXPECT_EQ(plugin->method, "sendNotification");
    EXPECT_EQ(plugin->args, (std::vector<eng::PlatformArg>{3600, 1, std::string("また遊んでね")}));
    CommonLibrary::LocalNotificationManager::ClearNotification();
    EXPECT_EQ(plugin->method, "clearNotification");
    EXPECT_EQ(plugin->args, (std::vector<eng::PlatformArg>{1}));
    EXPECT_EQ(plugin->released, plugin->opened);

    plugin->failCalls = true;
    EXPECT_THROW(CommonLibrary::LocalNotificationManager::SendNotification("x", 1), eng::PlatformCallError);
    EXPECT_THROW(CommonLibrary::LocalNotificationManager::ClearNotification(), eng::PlatformCallError);
    // Two good and two failing calls opened one handle each, 2 + 2 = 4; an equal release count
    // shows that the throw skipped no release.
    EXPECT_EQ(plugin->opened, 4);
    EXPECT_EQ(plugin->released, 4);
    // The backend is set on the class, so it would otherwise stay for later tests.
    eng::PlatformClass::SetBackend(nullptr);
}

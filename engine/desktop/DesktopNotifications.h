// The notification plug-in's platform class on the desktop: "sendNotification"(interval seconds, id,
// message) shows a desktop notification through the freedesktop notification service once the interval
// has passed; "clearNotification"(id) cancels a waiting one and closes a shown one. libnotify (and the
// GObject, GIO and pixbuf libraries it brings) is loaded when the first notification is due, not at start.
#pragma once
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/core/services/PlatformClass.h"

namespace eng {

class DesktopNotifications : public PlatformBackend {
public:
    DesktopNotifications();
    ~DesktopNotifications() override;

    void* Open(const std::string& className) override;
    void CallStatic(void* handle, const std::string& method, const std::vector<PlatformArg>& args) override;
    void Release(void* handle) override;

private:
    struct Waiting {
        std::int64_t dueMs;  // steady-clock milliseconds
        std::string message;
    };
    struct Library;  // libnotify's entry points, once loaded
    void Run();
    bool Load();
    void Show(int id, const std::string& message);
    void Close(int id);

    std::mutex mutex_;
    std::condition_variable wake_;
    std::map<int, Waiting> waiting_;
    std::map<int, void*> shown_;  // NotifyNotification* by id
    std::unique_ptr<Library> library_;
    bool loadTried_ = false;
    bool stop_ = false;
    int openHandles_ = 0;
    std::thread timer_;  // started by the first Open
};

}  // namespace eng

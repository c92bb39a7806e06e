// Desktop notifications with libnotify; a timer thread waits out each interval.
#include "engine/desktop/DesktopNotifications.h"

#include <libnotify/notify.h>

#include <chrono>

#include "engine/core/base/Log.h"

namespace eng {
namespace {
std::int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::int32_t IntArg(const std::vector<PlatformArg>& args, size_t i, const std::string& method) {
    if (i >= args.size() || !std::holds_alternative<std::int32_t>(args[i]))
        throw PlatformCallError(method + ": argument " + std::to_string(i + 1) + " must be an integer");
    return std::get<std::int32_t>(args[i]);
}
}  // namespace

DesktopNotifications::DesktopNotifications() : timer_([this] { Run(); }) {}

DesktopNotifications::~DesktopNotifications() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_one();
    timer_.join();
    for (auto& [id, n] : shown_) g_object_unref(G_OBJECT(n));
    if (ready_) notify_uninit();
}

void* DesktopNotifications::Open(const std::string&) {
    std::lock_guard lock(mutex_);
    if (!ready_) ready_ = notify_init("Skirmora");
    if (!ready_) return nullptr;  // no notification service: the open fails and the caller hears of it
    ++openHandles_;
    return this;
}

void DesktopNotifications::Release(void*) {
    std::lock_guard lock(mutex_);
    --openHandles_;
}

void DesktopNotifications::CallStatic(void*, const std::string& method,
                                      const std::vector<PlatformArg>& args) {
    if (method == "sendNotification") {
        const std::int32_t interval = IntArg(args, 0, method);
        const std::int32_t id = IntArg(args, 1, method);
        if (args.size() != 3 || !std::holds_alternative<std::string>(args[2]))
            throw PlatformCallError(method + ": argument 3 must be the message");
        {
            std::lock_guard lock(mutex_);
            waiting_[id] = Waiting{NowMs() + std::max<std::int32_t>(0, interval) * 1000LL,
                                   std::get<std::string>(args[2])};
        }
        wake_.notify_one();
    } else if (method == "clearNotification") {
        const std::int32_t id = IntArg(args, 0, method);
        std::lock_guard lock(mutex_);
        waiting_.erase(id);
        Close(id);
    } else {
        throw PlatformCallError("the notification class has no method " + method);
    }
}

void DesktopNotifications::Show(int id, const std::string& message) {
    Close(id);
    NotifyNotification* n = notify_notification_new("Skirmora", message.c_str(), nullptr);
    GError* error = nullptr;
    if (!notify_notification_show(n, &error)) {
        Log::Error(std::string("a desktop notification could not be shown: ") +
                   (error ? error->message : "?"));
        if (error) g_error_free(error);
        g_object_unref(G_OBJECT(n));
        return;
    }
    shown_[id] = n;
}

void DesktopNotifications::Close(int id) {
    auto it = shown_.find(id);
    if (it == shown_.end()) return;
    auto* n = static_cast<NotifyNotification*>(it->second);
    notify_notification_close(n, nullptr);
    g_object_unref(G_OBJECT(n));
    shown_.erase(it);
}

void DesktopNotifications::Run() {
    std::unique_lock lock(mutex_);
    while (!stop_) {
        std::int64_t next = -1;
        for (auto& [id, w] : waiting_)
            if (next < 0 || w.dueMs < next) next = w.dueMs;
        if (next < 0) {
            wake_.wait(lock);
            continue;
        }
        if (NowMs() < next) {
            wake_.wait_for(lock, std::chrono::milliseconds(next - NowMs()));
            continue;
        }
        for (auto it = waiting_.begin(); it != waiting_.end();) {
            if (it->second.dueMs <= NowMs()) {
                Show(it->first, it->second.message);
                it = waiting_.erase(it);
            } else {
                ++it;
            }
        }
    }
}

}  // namespace eng

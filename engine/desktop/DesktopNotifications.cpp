// Desktop notifications with libnotify, loaded when the first one is due; a timer thread waits out each
// interval.
#include "engine/desktop/DesktopNotifications.h"

#include <dlfcn.h>
#include <libnotify/notify.h>

#include <chrono>

#include "engine/core/base/Log.h"

namespace eng {
namespace {
// Steady time, so a change of the system clock neither hastens nor delays a waiting notification.
std::int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The message counts arguments from one: a bad `args[0]` is reported as argument 1. A missing
// argument and one of another type fail alike.
std::int32_t IntArg(const std::vector<PlatformArg>& args, size_t i, const std::string& method) {
    if (i >= args.size() || !std::holds_alternative<std::int32_t>(args[i]))
        throw PlatformCallError(method + ": argument " + std::to_string(i + 1) + " must be an integer");
    return std::get<std::int32_t>(args[i]);
}

// `Function` is deduced from the pointer passed in, so the cast follows that field's declared
// type.
template <typename Function>
bool Find(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}
}  // namespace

// Most runs never show a notification (they are scheduled for when the player has been away), so the
// libraries stay out of memory until one is due. GObject's and GLib's functions are found through
// libnotify's handle, which brings them in.
struct DesktopNotifications::Library {
    // decltype takes only the types from the headers; naming the functions here creates no
    // link-time reference to them.
    decltype(&notify_init) init = nullptr;
    decltype(&notify_uninit) uninit = nullptr;
    decltype(&notify_notification_new) create = nullptr;
    decltype(&notify_notification_show) show = nullptr;
    decltype(&notify_notification_close) close = nullptr;
    decltype(&g_object_unref) unref = nullptr;
    decltype(&g_error_free) freeError = nullptr;
};

DesktopNotifications::DesktopNotifications() = default;

DesktopNotifications::~DesktopNotifications() {
    {
        // Set under the lock, so the timer thread cannot check `stop_`, miss the change and then
        // sleep through the wake-up.
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_one();
    // Once the thread has ended nothing else uses `shown_` and `library_`, so the rest needs no
    // lock. Notifications still waiting are dropped.
    if (timer_.joinable()) timer_.join();
    if (!library_) return;
    for (auto& [id, n] : shown_) library_->unref(n);
    library_->uninit();
    // The library stays loaded: GObject's type system cannot be unloaded once started.
}

void* DesktopNotifications::Open(const std::string&) {
    std::lock_guard lock(mutex_);
    // A joinable thread means the timer already runs, so later calls share it. The new thread
    // waits for `mutex_` until this call returns.
    if (!timer_.joinable()) timer_ = std::thread([this] { Run(); });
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
            // The arguments are checked before this point, so a bad call changes nothing. The same
            // id replaces a waiting entry; one already shown stays until the new one is due. A
            // negative interval counts as 0, and `1000LL` makes the product 64-bit: 3 becomes 3000
            // ms.
            std::lock_guard lock(mutex_);
            waiting_[id] = Waiting{NowMs() + std::max<std::int32_t>(0, interval) * 1000LL,
                                   std::get<std::string>(args[2])};
        }
        wake_.notify_one();
    } else if (method == "clearNotification") {
        const std::int32_t id = IntArg(args, 0, method);
        // The timer thread needs no wake-up here: at worst it wakes at the old time, finds nothing
        // due and works out the next wait.
        std::lock_guard lock(mutex_);
        waiting_.erase(id);
        Close(id);
    } else {
        throw PlatformCallError("the notification class has no method " + method);
    }
}

// Loads libnotify on the first call; a failure is reported once and later notifications are dropped.
bool DesktopNotifications::Load() {
    if (loadTried_) return library_ != nullptr;
    loadTried_ = true;
    void* handle = dlopen("libnotify.so.4", RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        Log::Error(std::string("desktop notifications are off: ") + dlerror());
        return false;
    }
    auto library = std::make_unique<Library>();
    const bool found =
        Find(handle, "notify_init", library->init) && Find(handle, "notify_uninit", library->uninit) &&
        Find(handle, "notify_notification_new", library->create) &&
        Find(handle, "notify_notification_show", library->show) &&
        Find(handle, "notify_notification_close", library->close) &&
        Find(handle, "g_object_unref", library->unref) && Find(handle, "g_error_free", library->freeError);
    if (!found || !library->init("Skirmora")) {
        Log::Error("desktop notifications are off: libnotify could not be started");
        return false;
    }
    // Set only after init has succeeded, so a non-null `library_` means every entry point is
    // usable and uninit is owed.
    library_ = std::move(library);
    return true;
}

// Runs on the timer thread with `mutex_` held. Closing first keeps at most one shown notification
// per id.
void DesktopNotifications::Show(int id, const std::string& message) {
    Close(id);
    if (!Load()) return;
    NotifyNotification* n = library_->create("Skirmora", message.c_str(), nullptr);
    GError* error = nullptr;
    if (!library_->show(n, &error)) {
        Log::Error(std::string("a desktop notification could not be shown: ") +
                   (error ? error->message : "?"));
        if (error) library_->freeError(error);
        library_->unref(n);
        return;
    }
    // The map now owns the reference, which `Close` or the destructor gives back.
    shown_[id] = n;
}

void DesktopNotifications::Close(int id) {
    auto it = shown_.find(id);
    if (it == shown_.end()) return;  // nothing shown: also the case while libnotify is not loaded
    auto* n = static_cast<NotifyNotification*>(it->second);
    library_->close(n, nullptr);
    library_->unref(n);
    shown_.erase(it);
}

// Holds `mutex_` except while waiting. Each wake-up starts over, since entries may have changed
// meanwhile. With entries due at 5000 and 8000 and the time at 3000, it sleeps 2000 ms; a new
// entry due at 4000 wakes it early and shortens the wait.
void DesktopNotifications::Run() {
    std::unique_lock lock(mutex_);
    while (!stop_) {
        // -1 means nothing is waiting.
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
                // `Show` leaves `waiting_` alone, so the iterator is still valid here; erase
                // returns the next entry.
                it = waiting_.erase(it);
            } else {
                ++it;
            }
        }
    }
}

}  // namespace eng

// Task<T>: an eagerly started coroutine the frame loop resumes; a Forget()-ten failure goes to one handler.
#pragma once
#include <coroutine>
#include <exception>
#include <functional>
#include <optional>
#include <source_location>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/core/async/BlockPool.h"

namespace eng {

// Thrown out of an await whose owner was destroyed; the unobserved-failure handler ignores it.
struct OperationCanceledException : std::runtime_error {
    OperationCanceledException() : std::runtime_error("operation canceled") {}
};

namespace detail {
void ReportUnobserved(std::exception_ptr error, const std::source_location& where);

struct PromiseBase {
    std::coroutine_handle<> continuation;
    std::exception_ptr error;
    bool done = false;
    bool forgotten = false;
    bool observed = false;
    int refs = 2;  // the running coroutine and the Task object
    std::source_location where;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        template <class P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> h) noexcept {
            PromiseBase& p = h.promise();
            p.done = true;
            std::coroutine_handle<> next = p.continuation ? p.continuation : std::noop_coroutine();
            if (!p.continuation && p.error && !p.observed && (p.forgotten || p.refs == 1)) {
                p.observed = true;
                ReportUnobserved(p.error, p.where);
            }
            if (--p.refs == 0) h.destroy();
            return next;
        }
        void await_resume() const noexcept {}
    };
    // Coroutine frames come from recycled blocks: behaviours start tasks every frame.
    static void* operator new(std::size_t size) { return BlockPool::Allocate(size); }
    static void operator delete(void* frame, std::size_t size) noexcept { BlockPool::Free(frame, size); }

    std::suspend_never initial_suspend() const noexcept { return {}; }
    FinalAwaiter final_suspend() const noexcept { return {}; }
    void unhandled_exception() { error = std::current_exception(); }
};

template <class T>
struct Promise : PromiseBase {
    std::optional<T> value;
    template <class U>
    void return_value(U&& v) {
        value.emplace(std::forward<U>(v));
    }
};
template <>
struct Promise<void> : PromiseBase {
    void return_void() {}
};
}  // namespace detail

template <class T = void>
class [[nodiscard]] Task {
public:
    struct promise_type : detail::Promise<T> {
        Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle h) : h_(h) {}
    Task(Task&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Task& operator=(Task&& o) noexcept {
        if (this != &o) {
            Release();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    ~Task() { Release(); }

    bool valid() const { return static_cast<bool>(h_); }
    bool IsCompleted() const { return !h_ || h_.promise().done; }
    bool IsFaulted() const { return h_ && h_.promise().done && h_.promise().error; }

    // Gives the task up: it runs on, and a failure is reported with where it was started.
    void Forget(std::source_location where = std::source_location::current()) {
        if (!h_) return;
        auto& p = h_.promise();
        p.forgotten = true;
        p.where = where;
        if (p.done && p.error && !p.observed) {
            p.observed = true;
            detail::ReportUnobserved(p.error, where);
        }
        Release();
    }

    // The result of a completed task (rethrows its failure).
    decltype(auto) Result() {
        auto& p = h_.promise();
        p.observed = true;
        if (p.error) std::rethrow_exception(p.error);
        if constexpr (!std::is_void_v<T>) return *p.value;
    }

    auto operator co_await() noexcept {
        struct Awaiter {
            Handle h;
            bool await_ready() const noexcept { return !h || h.promise().done; }
            void await_suspend(std::coroutine_handle<> awaiting) noexcept {
                h.promise().continuation = awaiting;
            }
            decltype(auto) await_resume() {
                if (!h) {
                    if constexpr (std::is_void_v<T>)
                        return;
                    else
                        throw std::logic_error("awaited an empty task");
                }
                auto& p = h.promise();
                p.observed = true;
                if (p.error) std::rethrow_exception(p.error);
                if constexpr (!std::is_void_v<T>) return std::move(*p.value);
            }
        };
        return Awaiter{h_};
    }

private:
    void Release() {
        if (!h_) return;
        auto& p = h_.promise();
        if (p.done && p.error && !p.observed) {
            p.observed = true;
            detail::ReportUnobserved(p.error, p.where);
        }
        if (--p.refs == 0) h_.destroy();
        h_ = {};
    }
    Handle h_;
};

// A task that has already finished.
inline Task<> CompletedTask() { co_return; }
template <class T>
Task<T> FromResult(T value) {
    co_return value;
}

// Where a forgotten task's failure goes: by default one error-log line with the message and where
// the task was started. Cancellation is not a failure and is never reported.
using UnobservedHandler = std::function<void(const std::string& message, const std::source_location& where)>;
void SetUnobservedTaskHandler(UnobservedHandler handler);
// Failures that reached the handler (or the log) since the process started; cancellations do not count.
int UnobservedTaskFailureCount();

}  // namespace eng

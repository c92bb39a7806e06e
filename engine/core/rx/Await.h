// Awaiting the first value of a stream inside a task. A stream that ends without a value leaves the task
// waiting until its token fires (then OperationCanceledException).
#pragma once
#include <coroutine>
#include <memory>
#include <optional>

#include "engine/core/async/Cancellation.h"
#include "engine/core/async/Task.h"
#include "engine/core/rx/Observable.h"

namespace eng {

template <class T>
class FirstValueAwaiter {
public:
    FirstValueAwaiter(Observable<T> source, CancellationToken token) : source_(std::move(source)), token_(token) {}
    // Trivially destructible: this compiler destroys an awaiter temporary twice.
    struct Awaiter {
        FirstValueAwaiter* wait;
        bool await_ready() const { return false; }
        void await_suspend(std::coroutine_handle<> h) const { wait->await_suspend(h); }
        T await_resume() const { return wait->await_resume(); }
    };
    Awaiter operator co_await() { return Awaiter{this}; }

    bool await_ready() const { return false; }
    void await_suspend(std::coroutine_handle<> h) {
        auto state = state_;
        state->handle = h;
        state->subscription = source_.First().Subscribe([state](const T& v) {
            if (state->resumed) return;
            state->value = v;
            state->resumed = true;
            state->handle.resume();
        });
        token_.Register([state] {
            if (state->resumed) return;
            state->resumed = true;
            state->cancelled = true;
            state->subscription.Dispose();
            state->handle.resume();
        });
    }
    T await_resume() {
        if (state_->cancelled) throw OperationCanceledException();
        return *state_->value;
    }

private:
    struct State {
        std::coroutine_handle<> handle;
        std::optional<T> value;
        bool resumed = false;
        bool cancelled = false;
        Subscription subscription;
    };
    Observable<T> source_;
    CancellationToken token_;
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

template <class T>
FirstValueAwaiter<T> FirstValue(Observable<T> source, CancellationToken token = {}) {
    return FirstValueAwaiter<T>(std::move(source), token);
}

}  // namespace eng

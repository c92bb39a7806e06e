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

// Owns nothing with a destructor (see WaitAwaiter): the wait's state is freed when the await resumes.
template <class T>
class FirstValueAwaiter {
public:
    FirstValueAwaiter(Observable<T> source, CancellationToken token)
        : impl_(new Impl{std::move(source), token, std::make_shared<State>()}) {}
    bool await_ready() const { return false; }
    void await_suspend(std::coroutine_handle<> h) {
        auto state = impl_->state;
        state->handle = h;
        state->subscription = impl_->source.First().Subscribe([state](const T& v) {
            if (state->resumed) return;
            state->value = v;
            state->resumed = true;
            state->handle.resume();
        });
        state->registration = impl_->token.Register([state] {
            if (state->resumed) return;
            state->resumed = true;
            state->cancelled = true;
            state->subscription.Dispose();
            state->handle.resume();
        });
    }
    T await_resume() {
        std::shared_ptr<State> state = impl_->state;
        if (!state->cancelled) impl_->token.Unregister(state->registration);
        delete impl_;
        impl_ = nullptr;
        if (state->cancelled) throw OperationCanceledException();
        return *state->value;
    }

private:
    struct State {
        std::coroutine_handle<> handle;
        std::optional<T> value;
        bool resumed = false;
        bool cancelled = false;
        Subscription subscription;
        std::uint64_t registration = 0;
    };
    struct Impl {
        Observable<T> source;
        CancellationToken token;
        std::shared_ptr<State> state;
    };
    Impl* impl_;
};

template <class T>
FirstValueAwaiter<T> FirstValue(const Observable<T>& source, const CancellationToken& token = {}) {
    return FirstValueAwaiter<T>(std::move(source), token);
}

}  // namespace eng

// What a task can wait for: frames, seconds of scaled or real time, a condition, the end of the frame,
// the next physics step, the main thread. Each wait ends with OperationCanceledException when its token fires.
#pragma once
#include <coroutine>
#include <functional>

#include "engine/core/async/Cancellation.h"
#include "engine/core/async/Task.h"

namespace eng {

enum class WaitKind { Frames, Seconds, RealSeconds, Until, EndOfFrame, FixedStep };

struct WaitRequest {
    WaitKind kind = WaitKind::Frames;
    int frames = 1;
    double seconds = 0;
    std::function<bool()> until;
    CancellationToken token;
};

// The wait itself is the co_await operand; the awaiter it hands out holds only a pointer to it. This
// compiler destroys an awaiter temporary twice, so awaiters must stay trivially destructible.
class WaitAwaiter {
public:
    explicit WaitAwaiter(WaitRequest r) : request_(std::move(r)) {}
    struct Awaiter {
        WaitAwaiter* wait;
        bool await_ready() const { return wait->await_ready(); }
        void await_suspend(std::coroutine_handle<> h) const { wait->await_suspend(h); }
        void await_resume() const { wait->await_resume(); }
    };
    Awaiter operator co_await() { return Awaiter{this}; }

    bool await_ready() const {
        if (request_.token.IsCancellationRequested()) return false;
        if (request_.kind == WaitKind::Until) return request_.until();
        if (request_.kind == WaitKind::Frames && request_.frames <= 0) return true;
        if ((request_.kind == WaitKind::Seconds || request_.kind == WaitKind::RealSeconds) && request_.seconds <= 0)
            return true;
        return false;
    }
    void await_suspend(std::coroutine_handle<> h);
    void await_resume() const {
        if (cancelled_ || request_.token.IsCancellationRequested()) throw OperationCanceledException();
    }

private:
    WaitRequest request_;
    bool cancelled_ = false;
};

inline WaitAwaiter NextFrame(CancellationToken t = {}) { return WaitAwaiter({WaitKind::Frames, 1, 0, {}, t}); }
inline WaitAwaiter DelayFrame(int frames, CancellationToken t = {}) {
    return WaitAwaiter({WaitKind::Frames, frames, 0, {}, t});
}
// Seconds of scaled game time (real time when realtime is true), counted from the next frame on.
inline WaitAwaiter Delay(double seconds, bool realtime = false, CancellationToken t = {}) {
    return WaitAwaiter({realtime ? WaitKind::RealSeconds : WaitKind::Seconds, 0, seconds, {}, t});
}
inline WaitAwaiter WaitUntil(std::function<bool()> pred, CancellationToken t = {}) {
    return WaitAwaiter({WaitKind::Until, 0, 0, std::move(pred), t});
}
inline WaitAwaiter WaitForEndOfFrame(CancellationToken t = {}) {
    return WaitAwaiter({WaitKind::EndOfFrame, 0, 0, {}, t});
}
inline WaitAwaiter WaitForFixedUpdate(CancellationToken t = {}) {
    return WaitAwaiter({WaitKind::FixedStep, 0, 0, {}, t});
}

// Continues on the main thread: at once when already there, else at step 2 of the next frame.
struct SwitchToMainThreadAwaiter {
    bool await_ready() const;
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const {}
};
inline SwitchToMainThreadAwaiter SwitchToMainThread() { return {}; }

}  // namespace eng

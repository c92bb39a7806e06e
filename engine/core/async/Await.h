// What a task can wait for: frames, seconds of scaled or real time, a condition, the end of the frame,
// the next physics step, the main thread. Each wait ends with OperationCanceledException when its token
// fires.
#pragma once
#include <coroutine>
#include <functional>

#include "engine/core/async/BlockPool.h"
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

// This compiler (GCC 12) may destroy a co_await operand temporary twice, so an awaiter owns nothing
// with a destructor: its request lives in a recycled block, given back when the await resumes. (An awaiter
// made and never awaited leaks its request; only co_await these.)
class WaitAwaiter {
public:
    explicit WaitAwaiter(WaitRequest r) : state_(new State{std::move(r), false}) {}
    bool await_ready() const {
        const WaitRequest& r = state_->request;
        if (r.token.IsCancellationRequested()) return false;
        if (r.kind == WaitKind::Until) return r.until();
        if (r.kind == WaitKind::Frames && r.frames <= 0) return true;
        if ((r.kind == WaitKind::Seconds || r.kind == WaitKind::RealSeconds) && r.seconds <= 0) return true;
        return false;
    }
    void await_suspend(std::coroutine_handle<> h);
    void await_resume() {
        const bool cancelled = state_->cancelled || state_->request.token.IsCancellationRequested();
        delete state_;
        state_ = nullptr;
        if (cancelled) throw OperationCanceledException();
    }

private:
    struct State {
        WaitRequest request;
        bool cancelled;
        static void* operator new(std::size_t size) { return BlockPool::Allocate(size); }
        static void operator delete(void* state, std::size_t size) noexcept { BlockPool::Free(state, size); }
    };
    State* state_;
};

inline WaitAwaiter NextFrame(CancellationToken t = {}) {
    return WaitAwaiter({WaitKind::Frames, 1, 0, {}, t});
}
inline WaitAwaiter DelayFrame(int frames, CancellationToken t = {}) {
    return WaitAwaiter({WaitKind::Frames, frames, 0, {}, t});
}
// Seconds of scaled game time (real time when realtime is true), counted from the next frame on.
inline WaitAwaiter Delay(double seconds, bool realtime = false, CancellationToken t = {}) {
    return WaitAwaiter({realtime ? WaitKind::RealSeconds : WaitKind::Seconds, 0, seconds, {}, t});
}
inline WaitAwaiter WaitUntil(const std::function<bool()>& pred, CancellationToken t = {}) {
    return WaitAwaiter({WaitKind::Until, 0, 0, pred, t});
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

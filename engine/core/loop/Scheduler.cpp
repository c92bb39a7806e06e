// Wait lists of the frame loop; a cancelled wait resumes its task so that the task can end.
#include "engine/core/loop/Scheduler.h"

#include <vector>

#include "engine/core/base/Time.h"
#include "engine/core/loop/MainThreadQueue.h"

namespace eng {
namespace {
struct Waiter {
    WaitRequest request;
    std::coroutine_handle<> handle;
    bool* cancelled;
    std::int64_t registeredFrame;
    double elapsed = 0;
};
std::vector<Waiter> gUpdate, gFixed, gEnd;
// Each list's working buffers for a pass; they keep their capacity so that a warm pass allocates nothing.
struct PassBuffers {
    std::vector<Waiter> current, keep;
};
PassBuffers gUpdatePass, gFixedPass, gEndPass;
// Room from the start for a busy match's waits (every fighter blinks, searches and waits out its states),
// so the first crowded frame of a match does not grow the lists.
constexpr std::size_t RESERVED_WAITS = 128;
[[maybe_unused]] const bool gReserved = [] {
    for (auto* list : {&gUpdate, &gFixed, &gEnd, &gUpdatePass.current, &gUpdatePass.keep, &gFixedPass.current,
                       &gFixedPass.keep, &gEndPass.current, &gEndPass.keep})
        list->reserve(RESERVED_WAITS);
    return true;
}();

std::vector<Waiter>& ListFor(WaitKind k) {
    if (k == WaitKind::EndOfFrame) return gEnd;
    if (k == WaitKind::FixedStep) return gFixed;
    return gUpdate;
}

bool Ready(Waiter& w) {
    const auto frame = Time::frameCount();
    switch (w.request.kind) {
        case WaitKind::Frames:
            return frame >= w.registeredFrame + w.request.frames;
        case WaitKind::Seconds:
        case WaitKind::RealSeconds:
            if (frame <= w.registeredFrame) return false;
            w.elapsed += w.request.kind == WaitKind::Seconds ? Time::deltaTime() : Time::unscaledDeltaTime();
            return w.elapsed + 1e-6 >= w.request.seconds;
        case WaitKind::Until:
            return w.request.until();
        case WaitKind::EndOfFrame:
        case WaitKind::FixedStep:
            return true;
    }
    return true;
}

void Run(std::vector<Waiter>& list, PassBuffers& pass) {
    if (list.empty()) return;
    std::vector<Waiter>& current = pass.current;
    std::vector<Waiter>& keep = pass.keep;
    current.clear();
    keep.clear();
    current.swap(list);
    for (auto& w : current) {
        if (w.request.token.IsCancellationRequested()) {
            *w.cancelled = true;
            w.handle.resume();
        } else if (Ready(w)) {
            w.handle.resume();
        } else {
            keep.push_back(std::move(w));
        }
    }
    // Waits registered during this pass were appended to `list`; keep them after the old ones.
    for (auto& w : list) keep.push_back(std::move(w));
    list.swap(keep);
    keep.clear();
    current.clear();
}
}  // namespace

void WaitAwaiter::await_suspend(std::coroutine_handle<> h) {
    Scheduler::Add(state_->request, h, &state_->cancelled);
}

bool SwitchToMainThreadAwaiter::await_ready() const { return MainThreadQueue::IsMainThread(); }
void SwitchToMainThreadAwaiter::await_suspend(std::coroutine_handle<> h) const {
    MainThreadQueue::Post([h] { h.resume(); });
}

void Scheduler::Add(const WaitRequest& request, std::coroutine_handle<> h, bool* cancelledFlag) {
    ListFor(request.kind).push_back(Waiter{request, h, cancelledFlag, Time::frameCount()});
}

void Scheduler::RunUpdate() { Run(gUpdate, gUpdatePass); }
void Scheduler::RunFixedStep() { Run(gFixed, gFixedPass); }
void Scheduler::RunEndOfFrame() { Run(gEnd, gEndPass); }
size_t Scheduler::PendingCount() { return gUpdate.size() + gFixed.size() + gEnd.size(); }

void Scheduler::CancelAll() {
    for (int round = 0; round < 16 && PendingCount() > 0; ++round) {
        std::vector<Waiter> all;
        for (auto* list : {&gUpdate, &gFixed, &gEnd}) {
            for (auto& w : *list) all.push_back(std::move(w));
            list->clear();
        }
        for (auto& w : all) {
            *w.cancelled = true;
            w.handle.resume();
        }
    }
    gUpdate.clear();
    gFixed.clear();
    gEnd.clear();
}

}  // namespace eng

// Cancellation signals: an owner object's lifetime ends the tasks and streams bound to it.
#pragma once
#include <functional>
#include <memory>
#include <vector>

namespace eng {

struct CancelState {
    bool cancelled = false;
    std::vector<std::function<void()>> callbacks;
    void Cancel() {
        if (cancelled) return;
        cancelled = true;
        auto cbs = std::move(callbacks);
        for (auto& cb : cbs) cb();
    }
};

class CancellationToken {
public:
    CancellationToken() = default;
    explicit CancellationToken(std::shared_ptr<CancelState> s) : state_(std::move(s)) {}
    static CancellationToken None() { return {}; }
    bool IsCancellationRequested() const { return state_ && state_->cancelled; }
    bool CanBeCanceled() const { return static_cast<bool>(state_); }
    // Runs at once when already cancelled.
    void Register(std::function<void()> cb) const {
        if (!state_) return;
        if (state_->cancelled) {
            cb();
            return;
        }
        state_->callbacks.push_back(std::move(cb));
    }

private:
    std::shared_ptr<CancelState> state_;
};

class CancellationTokenSource {
public:
    CancellationTokenSource() : state_(std::make_shared<CancelState>()) {}
    CancellationToken Token() const { return CancellationToken(state_); }
    void Cancel() { state_->Cancel(); }
    bool IsCancellationRequested() const { return state_->cancelled; }

private:
    std::shared_ptr<CancelState> state_;
};

}  // namespace eng

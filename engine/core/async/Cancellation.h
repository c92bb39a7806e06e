// Cancellation signals: an owner object's lifetime ends the tasks and streams bound to it.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace eng {

struct CancelState {
    bool cancelled = false;
    std::uint64_t nextId = 1;
    std::vector<std::pair<std::uint64_t, std::function<void()>>> callbacks;
    void Cancel() {
        if (cancelled) return;
        cancelled = true;
        auto cbs = std::move(callbacks);
        callbacks.clear();
        for (auto& [id, cb] : cbs) cb();
    }
};

class CancellationToken {
public:
    CancellationToken() = default;
    explicit CancellationToken(std::shared_ptr<CancelState> s) : state_(std::move(s)) {}
    static CancellationToken None() { return {}; }
    bool IsCancellationRequested() const { return state_ && state_->cancelled; }
    bool CanBeCanceled() const { return static_cast<bool>(state_); }
    // Runs at once when already cancelled. The id lets a waiter that finished take its callback back,
    // so a long-lived owner does not collect dead callbacks.
    std::uint64_t Register(std::function<void()> cb) const {
        if (!state_) return 0;
        if (state_->cancelled) {
            cb();
            return 0;
        }
        const std::uint64_t id = state_->nextId++;
        state_->callbacks.emplace_back(id, std::move(cb));
        return id;
    }
    void Unregister(std::uint64_t id) const {
        if (!state_ || id == 0) return;
        std::erase_if(state_->callbacks, [id](const auto& c) { return c.first == id; });
    }

private:
    std::shared_ptr<CancelState> state_;
};

class CancellationTokenSource {
public:
    CancellationTokenSource() : state_(std::make_shared<CancelState>()) {}
    [[nodiscard]] CancellationToken Token() const { return CancellationToken(state_); }
    void Cancel() { state_->Cancel(); }
    bool IsCancellationRequested() const { return state_->cancelled; }

private:
    std::shared_ptr<CancelState> state_;
};

}  // namespace eng

// Handles that end a stream subscription, and a bag that ends many at once.
#pragma once
#include <functional>
#include <memory>
#include <vector>

namespace eng {

// Runs a teardown function at most once, however many copies of the handle exist: copies share one
// state block, so disposing any of them disposes them all. The bag keeps such copies and disposes
// them together when cleared or destroyed.
class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> onDispose)
        : state_(std::make_shared<State>(State{false, std::move(onDispose)})) {}
    void Dispose() const {
        if (!state_ || state_->disposed) return;
        // Marked before the call, so a teardown that disposes its own handle again returns at
        // once.
        state_->disposed = true;
        auto fn = std::move(state_->onDispose);
        if (fn) fn();
    }
    bool IsDisposed() const { return !state_ || state_->disposed; }

private:
    struct State {
        bool disposed;
        std::function<void()> onDispose;
    };
    std::shared_ptr<State> state_;
};

class CompositeDisposable {
public:
    CompositeDisposable() = default;
    CompositeDisposable(const CompositeDisposable&) = delete;
    CompositeDisposable& operator=(const CompositeDisposable&) = delete;
    ~CompositeDisposable() { Clear(); }
    void Add(const Subscription& s) { items_.push_back(s); }
    // Disposes every held subscription; the bag stays usable.
    void Clear() {
        // Moved out first, so a teardown may add to this bag without disturbing the loop.
        auto items = std::move(items_);
        items_.clear();
        for (auto& s : items) s.Dispose();
    }
    size_t Count() const { return items_.size(); }

private:
    std::vector<Subscription> items_;
};

}  // namespace eng

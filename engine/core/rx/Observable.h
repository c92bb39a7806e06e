// Small push streams: subscribe, operators the game uses (where, select, first, take, thinning), and
// binding a subscription to an object's lifetime. Everything runs on the main thread.
#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/async/Cancellation.h"
#include "engine/core/base/Time.h"
#include "engine/core/rx/Subscription.h"
#include "engine/core/scene/GameObject.h"

namespace eng {

struct Unit {};

template <class T>
struct ObserverState {
    std::function<void(const T&)> onNext;
    std::function<void()> onCompleted;
    bool stopped = false;
    Subscription upstream;

    void Next(const T& v) {
        if (!stopped && onNext) onNext(v);
    }
    void Complete() {
        if (stopped) return;
        stopped = true;
        if (onCompleted) onCompleted();
        upstream.Dispose();
    }
};

template <class T>
class Observable {
public:
    using ObserverPtr = std::shared_ptr<ObserverState<T>>;
    using SubscribeFn = std::function<Subscription(const ObserverPtr&)>;

    Observable() = default;
    explicit Observable(SubscribeFn fn) : subscribe_(std::move(fn)) {}

    [[nodiscard]] Subscription SubscribeObserver(const ObserverPtr& obs) const {
        if (!subscribe_) return Subscription();
        Subscription up = subscribe_(obs);
        obs->upstream = up;
        if (obs->stopped) up.Dispose();  // finished while subscribing
        std::weak_ptr<ObserverState<T>> weak = obs;
        return Subscription([weak, up] {
            if (auto o = weak.lock()) o->stopped = true;
            up.Dispose();
        });
    }

    [[nodiscard]] Subscription Subscribe(std::function<void(const T&)> onNext,
                                         std::function<void()> onCompleted = {}) const {
        auto obs = std::make_shared<ObserverState<T>>();
        obs->onNext = std::move(onNext);
        obs->onCompleted = std::move(onCompleted);
        return SubscribeObserver(obs);
    }

    Observable Where(std::function<bool(const T&)> pred) const {
        auto src = *this;
        return Observable([src, pred](const ObserverPtr& down) {
            auto up = std::make_shared<ObserverState<T>>();
            up->onNext = [down, pred](const T& v) {
                if (pred(v)) down->Next(v);
            };
            up->onCompleted = [down] { down->Complete(); };
            return src.SubscribeObserver(up);
        });
    }

    template <class F, class U = std::invoke_result_t<F, const T&>>
    Observable<U> Select(F fn) const {
        auto src = *this;
        return Observable<U>([src, fn](const typename Observable<U>::ObserverPtr& down) {
            auto up = std::make_shared<ObserverState<T>>();
            up->onNext = [down, fn](const T& v) { down->Next(fn(v)); };
            up->onCompleted = [down] { down->Complete(); };
            return src.SubscribeObserver(up);
        });
    }

    Observable Take(int count) const {
        auto src = *this;
        return Observable([src, count](const ObserverPtr& down) {
            if (count <= 0) {
                down->Complete();
                return Subscription();
            }
            auto left = std::make_shared<int>(count);
            auto up = std::make_shared<ObserverState<T>>();
            up->onNext = [down, left, upWeak = std::weak_ptr<ObserverState<T>>()](const T& v) mutable {
                if (*left <= 0) return;
                --*left;
                down->Next(v);
                if (*left == 0) down->Complete();
            };
            up->onCompleted = [down] { down->Complete(); };
            return src.SubscribeObserver(up);
        });
    }
    Observable First() const { return Take(1); }

    // Passes a value, then drops values until `frames` rendered frames have passed since it.
    Observable ThrottleFirstFrame(int frames) const {
        auto src = *this;
        return Observable([src, frames](const ObserverPtr& down) {
            auto last = std::make_shared<std::optional<std::int64_t>>();
            auto up = std::make_shared<ObserverState<T>>();
            up->onNext = [down, last, frames](const T& v) {
                const auto now = Time::frameCount();
                if (*last && now < **last + frames) return;
                *last = now;
                down->Next(v);
            };
            up->onCompleted = [down] { down->Complete(); };
            return src.SubscribeObserver(up);
        });
    }

    // Passes a value, then drops values until `seconds` of scaled game time have passed since it.
    Observable ThrottleFirst(float seconds) const {
        auto src = *this;
        return Observable([src, seconds](const ObserverPtr& down) {
            auto last = std::make_shared<std::optional<float>>();
            auto up = std::make_shared<ObserverState<T>>();
            up->onNext = [down, last, seconds](const T& v) {
                const float now = Time::time();
                if (*last && now < **last + seconds) return;
                *last = now;
                down->Next(v);
            };
            up->onCompleted = [down] { down->Complete(); };
            return src.SubscribeObserver(up);
        });
    }

    // Ends the stream (without completion) when the token fires.
    Observable TakeUntil(CancellationToken token) const {
        auto src = *this;
        return Observable([src, token](const ObserverPtr& down) {
            Subscription s = src.SubscribeObserver(down);
            token.Register([s] { s.Dispose(); });
            return s;
        });
    }

    bool valid() const { return static_cast<bool>(subscribe_); }

private:
    SubscribeFn subscribe_;
};

// Binds a subscription to an object's lifetime: it is disposed when the object is destroyed.
inline Subscription AddTo(Subscription s, GameObject& owner) {
    owner.GetCancellationTokenOnDestroy().Register([s] { s.Dispose(); });
    return s;
}
inline Subscription AddTo(Subscription s, Component& owner) {
    return AddTo(std::move(s), owner.gameObject());
}
inline Subscription AddTo(Subscription s, CompositeDisposable& bag) {
    bag.Add(s);
    return s;
}

// A hot stream others push into.
template <class T>
class Subject {
public:
    Subject() : state_(std::make_shared<State>()) {}
    // Handlers may subscribe or dispose while we walk: observers added now see the next value, disposed
    // ones are only marked stopped and leave the list when the outermost walk ends.
    void OnNext(const T& v) {
        auto state = state_;  // a handler may destroy this subject
        const std::size_t n = state->observers.size();
        ++state->walking;
        for (std::size_t i = 0; i < n && i < state->observers.size(); ++i) {
            auto o = state->observers[i];  // the list may grow and move while the handler runs
            if (!o->stopped) o->Next(v);
        }
        --state->walking;
        state->Prune();
    }
    void OnCompleted() {
        auto state = state_;
        auto observers = std::move(state->observers);
        state->observers.clear();
        for (auto& o : observers) o->Complete();
    }
    Observable<T> AsObservable() const {
        std::weak_ptr<State> weak = state_;
        return Observable<T>([weak](const typename Observable<T>::ObserverPtr& obs) {
            auto s = weak.lock();
            if (!s) return Subscription();
            s->observers.push_back(obs);
            std::weak_ptr<ObserverState<T>> wo = obs;
            return Subscription([weak, wo] {
                if (auto o = wo.lock()) o->stopped = true;
                if (auto st = weak.lock()) st->Prune();
            });
        });
    }
    bool HasObservers() const { return !state_->observers.empty(); }

private:
    struct State {
        std::vector<std::shared_ptr<ObserverState<T>>> observers;
        int walking = 0;  // OnNext calls in progress, nested ones included
        void Prune() {
            if (walking == 0) std::erase_if(observers, [](auto& p) { return p->stopped; });
        }
    };
    std::shared_ptr<State> state_;
};

}  // namespace eng

// Stream sources: every frame, every physics step, end of frame, value watches, timers, delays.
#pragma once
#include <functional>
#include <memory>

#include "engine/core/loop/Loop.h"
#include "engine/core/rx/Observable.h"

namespace eng {

inline Observable<Unit> EveryPhase(FramePhase phase) {
    return Observable<Unit>([phase](const Observable<Unit>::ObserverPtr& obs) {
        return Loop::AddCallback(phase, [obs] { obs->Next(Unit{}); });
    });
}
inline Observable<Unit> EveryUpdate() { return EveryPhase(FramePhase::Update); }
inline Observable<Unit> EveryFixedUpdate() { return EveryPhase(FramePhase::FixedUpdate); }
inline Observable<Unit> EveryLateUpdate() { return EveryPhase(FramePhase::LateUpdate); }
inline Observable<Unit> EveryEndOfFrame() { return EveryPhase(FramePhase::EndOfFrame); }

// Reports the value when subscribed, then once per frame whenever it differs from the last report.
template <class F, class T = std::invoke_result_t<F>>
Observable<T> ObserveEveryValueChanged(F getter) {
    return Observable<T>([getter](const typename Observable<T>::ObserverPtr& obs) {
        auto last = std::make_shared<T>(getter());
        obs->Next(*last);
        return Loop::AddCallback(FramePhase::Update, [obs, last, getter] {
            T now = getter();
            if (!(now == *last)) {
                *last = now;
                obs->Next(now);
            }
        });
    });
}

// Fires once after `seconds` of scaled game time (real time when realtime), counted from the next frame.
inline Observable<Unit> Timer(double seconds, bool realtime = false) {
    return Observable<Unit>([seconds, realtime](const Observable<Unit>::ObserverPtr& obs) {
        auto elapsed = std::make_shared<double>(0);
        auto startFrame = Time::frameCount();
        return Loop::AddCallback(FramePhase::Update, [obs, elapsed, startFrame, seconds, realtime] {
            if (Time::frameCount() <= startFrame) return;
            *elapsed += realtime ? Time::unscaledDeltaTime() : Time::deltaTime();
            if (*elapsed + 1e-6 >= seconds) {
                obs->Next(Unit{});
                obs->Complete();
            }
        });
    });
}

// Fires once after `frames` rendered frames.
inline Observable<Unit> TimerFrame(int frames) {
    return Observable<Unit>([frames](const Observable<Unit>::ObserverPtr& obs) {
        auto target = Time::frameCount() + frames;
        return Loop::AddCallback(FramePhase::Update, [obs, target] {
            if (Time::frameCount() >= target) {
                obs->Next(Unit{});
                obs->Complete();
            }
        });
    });
}

}  // namespace eng

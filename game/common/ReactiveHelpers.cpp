// Reactive helpers built on per-frame callbacks of the frame loop.
#include "common/ReactiveHelpers.h"

#include <memory>

#include "engine/core/base/Time.h"

namespace CommonLibrary {
using namespace eng;

// Wraps frame callbacks, timers and button clicks as observables. The animation and counting
// helpers do their work in a function run on subscription, so each subscriber gets its own
// starting frame and callback. PlayAsObservable builds on EndAsObservable, and both number
// counters share CountUp. Animators and counter owners are held as Ref and checked before use,
// while delays and counters are also cut off by the owner's destroy token.
Observable<AnimatorStateInfo> EndAsObservable(Animator* animator, const std::string& stateName, int layer) {
    Ref<Animator> ref(animator);
    return Observable<AnimatorStateInfo>(
        [ref, stateName, layer](const Observable<AnimatorStateInfo>::ObserverPtr& obs) {
            const auto subscribedFrame = Time::frameCount();
            auto sub = std::make_shared<Subscription>();
            *sub = Loop::AddCallback(FramePhase::Update, [ref, stateName, layer, obs, subscribedFrame, sub] {
                // Subscribed in frame 100, the first look at the animator comes in frame 101 at
                // the earliest.
                if (Time::frameCount() <= subscribedFrame) return;
                Animator* a = ref.get();
                if (!a || !a->isActiveAndEnabled()) {
                    obs->stopped = true;  // ends without firing
                    sub->Dispose();
                    return;
                }
                if (!a->isInitialized()) return;
                const AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo(layer);
                if (!stateName.empty() && info.name != stateName) return;
                if (info.normalizedTime < 1.0f) return;
                obs->Next(info);
                obs->Complete();
            });
            return *sub;
        });
}

Observable<AnimatorStateInfo> PlayAsObservable(Animator* animator, const std::string& stateName, int layer) {
    Ref<Animator> ref(animator);
    // Built once, but its starting frame is taken at each subscription, after Play has run, so the
    // animator is not read in the frame of the Play call.
    auto end = EndAsObservable(animator, stateName, layer);
    return Observable<AnimatorStateInfo>(
        [ref, stateName, layer, end](const Observable<AnimatorStateInfo>::ObserverPtr& obs) {
            if (Animator* a = ref.get()) a->Play(stateName, layer, 0);
            return end.SubscribeObserver(obs);
        });
}

Observable<Unit> OnClickAsObservableWithFrame(UiButton* button, int frame) {
    if (!button) return Observable<Unit>();
    return button->OnClickAsObservable().ThrottleFirstFrame(frame);
}

Observable<Unit> OnClickAsObservableWithTime(UiButton* button, float time) {
    if (!button) return Observable<Unit>();
    return button->OnClickAsObservable().ThrottleFirst(time);
}

Observable<Unit> DelayFrame(Component& component, int frame) {
    // `component` is needed only during this call; the running timer is tied to the token instead.
    return TimerFrame(frame).TakeUntil(component.gameObject().GetCancellationTokenOnDestroy());
}

Observable<Unit> DelayTime(Component& component, float time) {
    return Timer(time).TakeUntil(component.gameObject().GetCancellationTokenOnDestroy());
}

namespace {
template <class T>
Observable<T> CountUp(Component& component, T start, T end, float duration, bool isRealtime) {
    Ref<GameObject> owner(&component.gameObject());
    auto token = component.gameObject().GetCancellationTokenOnDestroy();
    return Observable<T>(
               [owner, start, end, duration, isRealtime](const typename Observable<T>::ObserverPtr& obs) {
                   if (!owner) return Subscription();
                   // One running total per subscription, shared because the callback captures by
                   // value and could not change a plain copy.
                   auto elapsed = std::make_shared<double>(0);
                   const auto subscribedFrame = Time::frameCount();
                   return Loop::AddCallback(FramePhase::Update, [=] {
                       if (Time::frameCount() <= subscribedFrame) return;
                       const double dt = isRealtime ? Time::unscaledDeltaTime() : Time::deltaTime();
                       if (dt <= 0) return;  // a stopped clock publishes nothing
                       *elapsed += dt;
                       // A duration of 0 or less completes on the first counted frame without a
                       // value.
                       const double u = duration > 0 ? *elapsed / duration : 1.0;
                       // The tolerance lets summed frame times that land a hair under the duration
                       // count as finished.
                       if (u + 1e-9 >= 1.0) {
                           obs->Complete();
                           return;
                       }
                       // Counting 0 to 10 over 1 second at 0.25 a frame, the integer form gives 2,
                       // 5, 7 and completes in the fourth frame.
                       obs->Next(
                           static_cast<T>(static_cast<double>(start) + static_cast<double>(end - start) * u));
                   });
               })
        .TakeUntil(token);
}
}  // namespace

Observable<std::int64_t> NumberCountAsObservable(Component& component, std::int64_t start, std::int64_t end,
                                                 float duration, bool isRealtime) {
    return CountUp<std::int64_t>(component, start, end, duration, isRealtime);
}

Observable<float> NumberCountAsObservable(Component& component, float start, float end, float duration,
                                          bool isRealtime) {
    return CountUp<float>(component, start, end, duration, isRealtime);
}

}  // namespace CommonLibrary

// Scene controller opening and closing sequences.
#include "match/SceneBase.h"

#include "common/ReactiveHelpers.h"
#include "engine/core/rx/Await.h"
#include "engine/core/scene/GameObject.h"

namespace Skirmora {

// Runs a scene's loading and release around its animations: Initialize sets up and loads before
// playing Show, and Finalize releases only after waiting on Hide. A scene without an animator
// skips both waits.
eng::Task<> SceneBase::Initialize() {
    auto token = gameObject().GetCancellationTokenOnDestroy();
    OnInitialized();
    co_await LoadResources();
    if (eng::Animator* a = animator.get())
        co_await eng::FirstValue(CommonLibrary::PlayAsObservable(a, "Show", 0), token);
    OnShowAnimationCompleted();
}

eng::Task<> SceneBase::Finalize() {
    auto token = gameObject().GetCancellationTokenOnDestroy();
    if (eng::Animator* a = animator.get())
        co_await eng::FirstValue(CommonLibrary::PlayAsObservable(a, "Hide", 0), token);
    co_await ReleaseResources();
}

}  // namespace Skirmora

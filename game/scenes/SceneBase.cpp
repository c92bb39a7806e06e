// Scene controller opening and closing sequences.
#include "scenes/SceneBase.h"

#include "common/ReactiveHelpers.h"
#include "engine/core/rx/Await.h"
#include "engine/core/scene/GameObject.h"

namespace Skirmora {

eng::Task<> SceneBase::Initialize() {
    auto token = gameObject().GetCancellationTokenOnDestroy();
    OnInitialized();
    co_await LoadResources();
    if (eng::Animator* a = animator.get()) {
        // Named: this compiler may destroy temporaries of a co_await expression twice.
        auto shown = CommonLibrary::PlayAsObservable(a, "Show", 0);
        co_await eng::FirstValue(shown, token);
    }
    OnShowAnimationCompleted();
}

eng::Task<> SceneBase::Finalize() {
    auto token = gameObject().GetCancellationTokenOnDestroy();
    if (eng::Animator* a = animator.get()) {
        auto hidden = CommonLibrary::PlayAsObservable(a, "Hide", 0);
        co_await eng::FirstValue(hidden, token);
    }
    co_await ReleaseResources();
}

}  // namespace Skirmora

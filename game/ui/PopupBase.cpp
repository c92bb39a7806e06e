// Popup creation, closing and destruction; every phase is traced as a "popup" event.
#include "ui/PopupBase.h"

#include <vector>

#include "common/ReactiveHelpers.h"
#include "engine/core/base/Trace.h"
#include "engine/core/rx/Await.h"
#include "engine/core/scene/GameObject.h"
#include "sound/ButtonSe.h"

namespace Skirmora {
using namespace eng;

namespace {
GameObject* FindDescendant(GameObject& node, const std::string& name) {
    for (Transform* child : node.transform().children()) {
        if (child->gameObject().name() == name) return &child->gameObject();
        if (GameObject* hit = FindDescendant(child->gameObject(), name)) return hit;
    }
    return nullptr;
}
}  // namespace

std::string PopupBase::Kind() const {
    const std::string name = TypeName();
    const auto colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

void PopupBase::EmitPhase(const char* phase) const {
    Trace::Emit("popup", Json{{"kind", Kind()}, {"phase", phase}});
}

void PopupBase::Initialize() {
    EmitPhase("opened");
    Ref<PopupBase> self(this);
    // "Show" is the graph's entry state: it already plays; the popup only waits for its end.
    if (Animator* a = gameObject().GetComponent<Animator>()) {
        animator = a;
        AddTo(CommonLibrary::EndAsObservable(a, "Show", 0).Subscribe([self](const AnimatorStateInfo&) {
            if (PopupBase* s = self.get()) {
                s->EmitPhase("shown");
                s->OnShown();
            }
        }),
              *this);
    }
    if (closeWhenOutsideTapped)
        if (GameObject* area = FindDescendant(gameObject(), OutsideTapAreaName))
            if (auto* button = area->GetComponent<UiButton>())
                AddTo(CommonLibrary::OnClickAsObservableWithFrame(button, OUTSIDE_TAP_THROTTLE_FRAMES)
                          .Subscribe([self](const Unit&) {
                              if (PopupBase* s = self.get()) s->Hide();
                          }),
                      *this);
    // Every button of the popup sounds: its close button as a cancel, the others as a confirmation.
    std::vector<UiButton*> buttons;
    gameObject().GetComponentsInChildren<UiButton>(buttons, true);
    for (UiButton* b : buttons) {
        GameObject& owner = b->gameObject();
        if (owner.name() == OutsideTapAreaName || owner.GetComponent<CommonLibrary::ButtonSe>()) continue;
        using SeType = CommonLibrary::SoundEffectManager::SoundEffectType;
        owner.AddComponent<CommonLibrary::ButtonSe>(b == closeButton.get() ? SeType::Cancel : SeType::Ok);
    }
    // A gamepad's B closes the popup as its close button would.
    if (UiButton* close = closeButton.get()) close->isCancel = true;
    AddTo(CommonLibrary::OnClickAsObservableWithTime(closeButton.get(), CLOSE_THROTTLE_SECONDS)
              .Subscribe([self](const Unit&) {
                  if (PopupBase* s = self.get()) s->Hide();
              }),
          *this);
}

void PopupBase::Hide(std::function<void()> onCompleted) {
    if (hiding) return;
    hiding = true;
    EmitPhase("closing");
    // A copy: the callback may replace or clear ClosedEvent while it runs.
    if (std::function<void()> closed = ClosedEvent) closed();
    PlayHideAndDestroy(std::move(onCompleted)).Forget();
}

Task<> PopupBase::PlayHideAndDestroy(std::function<void()> onCompleted) {
    if (Animator* a = animator.get(); a && a->isActiveAndEnabled()) {
        // Named locals: this compiler may destroy temporaries of a co_await expression twice.
        auto end = CommonLibrary::PlayAsObservable(a, "Hide", 0);
        auto token = gameObject().GetCancellationTokenOnDestroy();
        try {
            co_await FirstValue(end, token);
        } catch (const OperationCanceledException&) {
            co_return;  // cleared away while hiding: nothing more to run
        }
    }
    GameObject::Destroy(&gameObject());
    if (onCompleted) onCompleted();
}

void PopupBase::OnDestroy() {
    ClosedEvent = nullptr;
    EmitPhase("closed");
}

}  // namespace Skirmora

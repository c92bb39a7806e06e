// Boot screen flow and its look: the name over the sky, loading dots and a tap-anywhere skip.
#include "scenes/BootScene.h"

#include "common/ReactiveHelpers.h"
#include "engine/core/scene/GameObject.h"
#include "engine/core/ui/UiRect.h"
#include "master/LocalizationHelper.h"
#include "scenes/BootServices.h"
#include "scenes/SceneType.h"
#include "scenes/SequenceManager.h"
#include "ui/LoadingIndicator.h"

namespace Skirmora {
using namespace eng;

// Leads from the start-up services to the first match. Start waits for the game manager,
// Initialize then starts the platform services, and only when those report back are the two
// triggers subscribed: the end of the Show animation and a tap. Whichever comes first reaches
// Proceed, which changes the scene. BuildScene creates the objects and hands the button and
// animator to the component that listens to them.
void BootScene::Start() {
    // The game manager starts first; its start-up notification arrives on a later frame.
    BootServices::StartGameManager([self = Ref<BootScene>(this)] {
        if (BootScene* s = self.get()) s->Initialize();
    });
}

void BootScene::Initialize() {
    // The service callback can outlive this object, so it holds a Ref and gives up when that is
    // empty.
    Ref<BootScene> self(this);
    BootServices::StartPlatformServices([self] {
        BootScene* s = self.get();
        if (!s) return;
        // Each subscription is kept in compositeDisposable for Proceed to clear, and tied to the
        // component so that it also ends with it.
        s->compositeDisposable.Add(AddTo(CommonLibrary::EndAsObservable(s->bootAnimator.get(), "Show", 0)
                                             .Subscribe([self](const AnimatorStateInfo&) {
                                                 if (BootScene* b = self.get()) b->Proceed();
                                             }),
                                         *s));
        s->compositeDisposable.Add(AddTo(
            CommonLibrary::OnClickAsObservableWithFrame(s->button.get(), 30).Subscribe([self](const Unit&) {
                if (BootScene* b = self.get()) b->Proceed();
            }),
            *s));
    });
}

void BootScene::Proceed() {
    // Whichever of the two leads comes second must never fire.
    compositeDisposable.Clear();
    // The task is not awaited, so the scene change runs on after Proceed returns.
    SequenceManager::Instance()->ChangeScene(SceneType::MainGame).Forget();
}

void BootScene::BuildScene() {
    auto* root = GameObject::Create("BootScene");
    root->AddComponent<Canvas>()->sortingOrder = 0;
    root->AddComponent<UiRect>()->Stretch();
    auto* sky = root->AddComponent<UiImage>();
    sky->color = Color::FromRgb(0x7EC8F2);
    sky->sprite = "sky";

    auto* content = GameObject::Create("Content", &root->transform());
    content->AddComponent<UiRect>()->Stretch();
    // The animator sits on Content, while the sky and the skip button stay outside that object.
    auto* animator = content->AddComponent<Animator>();
    animator->SetController(AnimatorController::Load("anim/Boot.json"));

    auto* logo = GameObject::Create("Logo", &content->transform());
    logo->AddComponent<UiRect>()->At({0, 120}, {640, 160});
    auto* title = logo->AddComponent<UiText>();
    title->text = "SKIRMORA";
    title->fontSize = 120;
    title->bold = true;
    title->color = Color::White();
    title->outlineColor = Color::FromRgb(0x263238);
    title->outlineWidth = 4;

    auto* tagline = GameObject::Create("Tagline", &content->transform());
    tagline->AddComponent<UiRect>()->At({0, -10}, {640, 60});
    auto* tag = tagline->AddComponent<UiText>();
    tag->text = "アリーナバトル";
    tagline->AddComponent<CommonLibrary::LocalizationHelper>()->categoryAndKey = "Title.Tagline";
    tag->fontSize = 40;
    tag->color = Color::FromRgb(0x263238);

    // The services start behind the logo; the dots keep moving until the first match has loaded.
    LoadingIndicator::Build(&content->transform(), {0, -260}, Color::FromRgb(0xFF8A00));

    auto* skip = GameObject::Create("SkipButton", &root->transform());
    skip->AddComponent<UiRect>()->Stretch();
    auto* skipImage = skip->AddComponent<UiImage>();
    // Alpha 0 keeps the full-screen button invisible over the sky and logo.
    skipImage->color = Color{0, 0, 0, 0};
    auto* button = skip->AddComponent<UiButton>();

    // Both references must be in place before Initialize subscribes through them.
    auto* boot = root->AddComponent<BootScene>();
    boot->button = button;
    boot->bootAnimator = animator;
}

}  // namespace Skirmora

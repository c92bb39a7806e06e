// The UI scene's groups, the state watch that shows one of them, and the debug read-outs.
#include "scenes/MainGameUiScene.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

#include "chara/GetDamagedMessageBrokerData.h"
#include "common/BannerAreaCanvas.h"
#include "common/ReactiveHelpers.h"
#include "common/SafeAreaFitter.h"
#include "engine/core/base/Trace.h"
#include "engine/core/rx/MessageBroker.h"
#include "match/Define.h"
#include "match/HudMessages.h"
#include "match/MainGameModel.h"
#include "ui/InGameUi.h"
#include "ui/ResultUi.h"
#include "ui/TitleUi.h"
#include "ui/UiBuilder.h"

namespace Skirmora {
using namespace eng;

void MainGameUiScene::Initialize(Camera* camera) {
    mainCamera = camera;
    titleUi->Initialize();
    inGameUi->SetCamera(uiCamera.get(), camera);

    Ref<MainGameUiScene> self(this);
    AddTo(ObserveEveryValueChanged([] {
              return MainGameModel::Instance()->State();
          }).Subscribe([self](const MainGameModel::GameState& state) {
        MainGameUiScene* s = self.get();
        if (!s) return;
        using S = MainGameModel::GameState;
        s->titleUi->SetActive(state == S::Title);
        s->inGameUi->SetActive(state == S::ReadyToStart || state == S::InGame);
        s->resultUi->SetActive(state == S::Result);
        const char* group = state == S::Title ? "Title" : state == S::Result ? "Result" : "InGame";
        Trace::Emit("ui", Json{{"group", group}, {"state", MainGameModel::GameStateName(state)}});
    }),
          *this);

    if (GameObject* debug = debugObj.get()) debug->SetActive(false);
    AddTo(CommonLibrary::OnClickAsObservableWithFrame(debugShakeCameraButton.get(), 30)
              .Subscribe([](const Unit&) {
                  Trace::Emit("ui", Json{{"screen", "Debug"}, {"action", "shake_pressed"}});
                  // The same message a hit on the player publishes, with no character behind it.
                  MessageBroker::Default().Publish(
                      GetDamagedMessageBrokerData(Define::PLAYER_CHARA_ID, Define::PLAYER_CHARA_ID, nullptr));
              }),
          *this);
    // The debug read-out shows the player's run direction.
    AddTo(MessageBroker::Default().Receive<PlayerTurnedMessage>().Subscribe(
              [self](const PlayerTurnedMessage& m) {
                  if (MainGameUiScene* s = self.get()) s->DebugSetRotationText(m.degree, m.degree);
              }),
          *this);
}

namespace {
// printf's "%.1f" without its general machinery, as the read-out is written on every player move: a
// float times ten is exact in a double, so rounding that half to even gives printf's last digit.
char* PutTenths(char* at, float v) {
    const double tenths = std::nearbyint(static_cast<double>(v) * 10.0);
    if (!std::isfinite(tenths) || std::abs(tenths) > 1e15) return at + std::snprintf(at, 48, "%.1f", v);
    if (std::signbit(tenths)) *at++ = '-';
    const auto n = static_cast<unsigned long long>(std::abs(tenths));
    at = std::to_chars(at, at + 20, n / 10).ptr;
    *at++ = '.';
    *at++ = static_cast<char>('0' + n % 10);
    return at;
}
}  // namespace

void MainGameUiScene::DebugSetRotationText(float currentRotation, float rotation) {
    char text[112];
    char* end = PutTenths(text, currentRotation);
    *end++ = '/';
    end = PutTenths(end, rotation);
    if (UiText* t = debugRotationText.get()) t->text.assign(text, end);
}

namespace {
// The strip kept free at the bottom for the banner advertisement; nothing of ours is drawn in it.
void BuildBannerArea(Transform* parent) {
    auto* strip = GameObject::Create("BannerArea", parent);
    auto* rect = strip->AddComponent<UiRect>();
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 0};
    rect->pivot = {0.5f, 0};
    rect->sizeDelta = {0, 160};
    strip->AddComponent<CommonLibrary::BannerAreaCanvas>()->bannerAreaImageTr = rect;
}
}  // namespace

void MainGameUiScene::BuildScene() {
    auto* root = GameObject::Create("MainGameUi");
    root->AddComponent<Canvas>()->sortingOrder = 10;
    root->AddComponent<UiRect>()->Stretch();
    auto* scene = root->AddComponent<MainGameUiScene>();

    auto* cameraObject = GameObject::Create("UiCamera", &root->transform());
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->clearsColor = false;
    camera->depth = 10;
    camera->cullingMask = 0;  // the screens are drawn by the UI pass; this camera shows no meshes
    scene->uiCamera = camera;

    Transform* tr = &root->transform();
    scene->titleUi = TitleUi::Build(tr);
    scene->inGameUi = InGameUi::Build(tr);
    scene->resultUi = ResultUi::Build(tr);
    // Each screen group keeps inside the screen's safe area.
    for (Component* group :
         {static_cast<Component*>(scene->titleUi.get()), static_cast<Component*>(scene->inGameUi.get()),
          static_cast<Component*>(scene->resultUi.get())})
        group->gameObject().AddComponent<CommonLibrary::SafeAreaFitter>()->panel =
            group->gameObject().GetComponent<UiRect>();
    BuildBannerArea(tr);

    auto* debug = UiBuilder::Node("Debug", tr, {0, -600}, {700, 100});
    scene->debugRotationText =
        UiBuilder::Label("DebugRotationText", &debug->transform(), {-150, 0}, {300, 50}, "", 24);
    scene->debugShakeCameraButton =
        UiBuilder::Button("DebugShakeCameraButton", &debug->transform(), {200, 0}, {220, 70}, "揺らす",
                          UiBuilder::SECONDARY, 0x1F6FBF, 28);
    UiBuilder::Localize(scene->debugShakeCameraButton.get(), "Debug.ShakeButton");
    scene->debugObj = debug;
}

}  // namespace Skirmora

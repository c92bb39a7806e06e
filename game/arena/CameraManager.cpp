// The camera rig's per-frame anchors, the view switch by match state, the shake and the aberration fade.
#include "arena/CameraManager.h"

#include <cmath>
#include <memory>

#include "engine/core/base/Time.h"
#include "engine/core/rx/Observable.h"
#include "engine/core/rx/Sources.h"
#include "match/MainGameModel.h"

namespace Skirmora {

namespace {
// Copies every view setting onto the camera. For the in-game view the two offsets are only a
// starting point, since FaceInGameView later replaces them with turned ones.
void ApplyView(eng::VirtualCamera& camera, const CameraManager::ViewSettings& view) {
    camera.priority = view.priority;
    camera.followOffset = view.followOffset;
    camera.followDamping = view.followDamping;
    camera.lookAtOffset = view.lookAtOffset;
    camera.lookAtDamping = view.lookAtDamping;
    camera.fieldOfView = view.fieldOfView;
}

// One view's rows below `group`; both views start from the same defaults.
void AddViewRows(std::vector<SettingsTable::Row>& rows, const std::string& group,
                 CameraManager::ViewSettings& view) {
    using Range = SettingsTable::Range;
    // Each row ties a path to a field of `view`, so values applied through the rows land in the
    // caller's settings. With group "titleView" this path becomes "titleView/priority".
    rows.emplace_back(group + "/priority", view.priority, 10, -1000, 1000);
    // Ten units up and ten back from the anchor. With the default lookAtOffset of zero the camera
    // looks down at 45 degrees from about 14.1 units away.
    rows.emplace_back(group + "/followOffset", view.followOffset, eng::Vec3(0, 10, -10));
    rows.emplace_back(group + "/followDamping", view.followDamping, 0.3f, Range::AtLeast(0.0f));
    rows.emplace_back(group + "/lookAtOffset", view.lookAtOffset, eng::Vec3(0, 0, 0));
    rows.emplace_back(group + "/lookAtDamping", view.lookAtDamping, 0.2f, Range::AtLeast(0.0f));
    rows.emplace_back(group + "/fieldOfView", view.fieldOfView, 50.0f, Range{0.0f, 180.0f, true, true});
}
}  // namespace

// The fields have no initialisers of their own, so their first values come from the rows. A field
// added without a row in Rows would stay uninitialised.
CameraManager::Settings::Settings() { SettingsTable::ApplyDefaults(Rows()); }

// The rows are bound to this object's fields, so they must not be used after it is gone. The
// defaults and the file reading both go through this list.
std::vector<SettingsTable::Row> CameraManager::Settings::Rows() {
    using Range = SettingsTable::Range;
    std::vector<SettingsTable::Row> rows;
    AddViewRows(rows, "titleView", titleView);
    AddViewRows(rows, "inGameView", inGameView);
    rows.emplace_back("blendTime", blendTime, 1.0f, Range::AtLeast(0.0f));
    rows.emplace_back("impulse/amplitude", impulseAmplitude, 0.25f, Range::AtLeast(0.0f));
    rows.emplace_back("impulse/frequency", impulseFrequency, 15.0f, Range::AtLeast(0.0f));
    rows.emplace_back("impulse/duration", impulseDuration, 0.5f, Range::AtLeast(0.0f));
    rows.emplace_back("impulse/decay", impulseDecay, 2.0f, Range::AtLeast(0.0f));
    return rows;
}

CameraManager::Settings CameraManager::LoadSettings(const std::string& relativePath) {
    return SettingsTable::Load<Settings>(relativePath, "CameraManager",
                                         "the camera uses its default settings");
}

bool CameraManager::ParseSettings(const std::string& text, Settings& out, std::string& error) {
    // The text is read into a local that starts at the defaults, so a text that fails halfway
    // never reaches `out`.
    Settings read;
    if (!SettingsTable::ReadText(text, read.Rows(), error)) return false;
    out = read;
    return true;
}

// Call after Build, which sets the references used here. Both subscriptions are tied to this
// component, and they hold a Ref to it instead of a bare pointer, so a step that finds the manager
// gone does nothing.
void CameraManager::Initialize() {
    eng::Ref<CameraManager> self(this);
    eng::AddTo(eng::EveryUpdate().Subscribe([self](const eng::Unit&) {
        CameraManager* manager = self.get();
        eng::GameObject* player = manager ? manager->playerTr.get() : nullptr;
        if (!player) return;
        // Both anchors take the player's position but not the rotation, so the views move with the
        // player without swinging as it turns.
        const eng::Vec3 at = player->transform().position();
        if (eng::GameObject* pos = manager->cameraPosTr.get()) pos->transform().SetPosition(at);
        if (eng::GameObject* aim = manager->cameraAimTr.get()) aim->transform().SetPosition(at);
    }),
               *this);
    eng::AddTo(eng::ObserveEveryValueChanged([] {
                   return MainGameModel::Instance()->State();
               }).Subscribe([self](const MainGameModel::GameState& state) {
        // Title is the only state that shows the title view; every other state shows the in-game
        // one.
        if (CameraManager* manager = self.get()) manager->ShowView(state == MainGameModel::GameState::Title);
    }),
               *this);
    chromaticAberration = eng::ChromaticAberrationControl(postProcessVolume.get());
}

eng::Vec3 CameraManager::TurnedBy(eng::Vec3 v, float yawDegrees) {
    if (yawDegrees == 0.0f) return v;
    const float a = glm::radians(yawDegrees), c = std::cos(a), s = std::sin(a);
    // Turning the default offset (0, 10, -10) by 90 degrees gives (-10, 10, 0), which is behind a
    // player facing +x. The height is left alone.
    return {v.x * c + v.z * s, v.y, v.z * c - v.x * s};
}

void CameraManager::FaceInGameView() {
    if (inGameViewFaced) return;
    eng::GameObject* player = playerTr.get();
    eng::VirtualCamera* view = inGameCamera.get();
    if (!player || !view) return;
    // Set only once both the player and the view are there, so a call made too early leaves the
    // turn to a later ShowView.
    inGameViewFaced = true;
    const eng::Vec3 f = player->transform().forward();
    // The yaw is measured from +z towards +x, matching TurnedBy: facing +z gives 0, facing +x
    // gives 90. The height part of the facing is ignored.
    inGameViewYaw = glm::degrees(std::atan2(f.x, f.z));
    view->followOffset = TurnedBy(inGameFollowOffset, inGameViewYaw);
    view->lookAtOffset = TurnedBy(inGameLookAtOffset, inGameViewYaw);
}

void CameraManager::ShowView(bool isTitle) {
    // Done before the in-game camera is enabled, so that view already has its turned offsets when
    // it takes over.
    if (!isTitle) FaceInGameView();
    if (eng::VirtualCamera* title = titleCamera.get()) title->SetEnabled(isTitle);
    if (eng::VirtualCamera* inGame = inGameCamera.get()) inGame->SetEnabled(!isTitle);
}

void CameraManager::GenerateImpulse() {
    if (eng::ImpulseSource* source = impulseSource.get()) source->GenerateImpulse();
    chromaticAberration.SetEnabled(true);
    // The fade's per-frame step is made once and idles between flashes; a new flash restarts it.
    aberrationElapsed = 0.0f;
    aberrationFading = true;
    // A filled bag means an earlier flash already made the step. Without this return each shake
    // would add another one, and the elapsed time would advance several times a frame.
    if (impulseDisposable.Count() > 0) return;
    eng::Ref<CameraManager> self(this);
    // The bag is a member, so the fade ends with the manager too.
    eng::AddTo(eng::EveryUpdate().Subscribe([self](const eng::Unit&) {
        if (CameraManager* manager = self.get()) manager->FadeAberration();
    }),
               impulseDisposable);
}

void CameraManager::FadeAberration() {
    if (!aberrationFading) return;
    aberrationElapsed += eng::Time::deltaTime();
    // The intensity falls in a straight line: after 0.375 of the 0.75 seconds progress is 0.5, and
    // the intensity is 0.3 - 0.3 × 0.5 = 0.15.
    const float progress = aberrationElapsed / ABERRATION_FADE_DURATION;
    if (progress < 1.0f) {
        chromaticAberration.SetIntensity(ABERRATION_START_INTENSITY +
                                         (0.0f - ABERRATION_START_INTENSITY) * progress);
        return;
    }
    // At the end the effect is switched off instead of being set to zero. The step stays
    // subscribed and returns early until the next flash sets the flag again.
    chromaticAberration.SetEnabled(false);
    aberrationFading = false;
}

CameraManager* CameraManager::Build(eng::Transform* parent, eng::GameObject* mainCamera,
                                    eng::Transform* playerTr, const Settings& settings) {
    auto* root = eng::GameObject::Create("CameraManager", parent);
    auto* manager = root->AddComponent<CameraManager>();
    // The anchors must exist before makeView runs, because each view is pointed at them as it is
    // made.
    manager->cameraPosTr = eng::GameObject::Create("CameraPos", &root->transform());
    manager->cameraAimTr = eng::GameObject::Create("CameraAim", &root->transform());
    manager->SetPlayerTr(playerTr);

    auto makeView = [&](const char* name, const ViewSettings& view) {
        auto* camera = eng::GameObject::Create(name, &root->transform())->AddComponent<eng::VirtualCamera>();
        ApplyView(*camera, view);
        // Both views share the same two anchors, so they differ only in their settings and in
        // which one ShowView enables.
        camera->SetFollow(&manager->cameraPosTr->transform());
        camera->SetLookAt(&manager->cameraAimTr->transform());
        return camera;
    };
    manager->titleCamera = makeView("TitleCamera", settings.titleView);
    manager->inGameCamera = makeView("InGameCamera", settings.inGameView);
    // Kept apart from the camera's own offsets, which FaceInGameView overwrites, so the turn
    // starts from the authored values.
    manager->inGameFollowOffset = settings.inGameView.followOffset;
    manager->inGameLookAtOffset = settings.inGameView.lookAtOffset;

    auto* impulse =
        eng::GameObject::Create("ImpulseSource", &root->transform())->AddComponent<eng::ImpulseSource>();
    impulse->amplitude = settings.impulseAmplitude;
    impulse->frequency = settings.impulseFrequency;
    impulse->duration = settings.impulseDuration;
    impulse->decay = settings.impulseDecay;
    manager->impulseSource = impulse;
    manager->postProcessVolume = eng::GameObject::Create("PostProcessVolume", &root->transform())
                                     ->AddComponent<eng::PostProcessVolume>();

    if (mainCamera) {
        auto* brain = mainCamera->GetComponent<eng::CameraBrain>();
        if (!brain) brain = mainCamera->AddComponent<eng::CameraBrain>();
        // Written to a brain that was already there as well, replacing its blend time. Without a
        // main camera the rig is still built, but this setting goes unused.
        brain->blendTime = settings.blendTime;
    }
    return manager;
}

}  // namespace Skirmora

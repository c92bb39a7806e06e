// The camera rig's per-frame anchors, the view switch by match state, the shake and the aberration fade.
#include "arena/CameraManager.h"

#include <memory>
#include <nlohmann/json.hpp>

#include "engine/core/base/AssetPaths.h"
#include "engine/core/base/Log.h"
#include "engine/core/base/Time.h"
#include "engine/core/rx/Observable.h"
#include "engine/core/rx/Sources.h"
#include "match/MainGameModel.h"

namespace Skirmora {

namespace {
using OrderedJson = nlohmann::ordered_json;

// Reads `key` of `object` into `out` when present; throws naming the key when it has the wrong type.
void ReadNumber(const OrderedJson& object, const char* key, float& out) {
    if (!object.contains(key)) return;
    const OrderedJson& value = object[key];
    if (!value.is_number())
        throw std::runtime_error(std::string("\"") + key + "\" is " + value.dump() + ", expected a number");
    out = value.get<float>();
}

void ReadVector(const OrderedJson& object, const char* key, eng::Vec3& out) {
    if (!object.contains(key)) return;
    const OrderedJson& value = object[key];
    if (!value.is_array() || value.size() != 3 || !value[0].is_number() || !value[1].is_number() ||
        !value[2].is_number())
        throw std::runtime_error(std::string("\"") + key + "\" is " + value.dump() + ", expected [x, y, z]");
    out = eng::Vec3(value[0].get<float>(), value[1].get<float>(), value[2].get<float>());
}

void ReadView(const OrderedJson& root, const char* key, CameraManager::ViewSettings& view) {
    if (!root.contains(key)) return;
    const OrderedJson& object = root[key];
    if (!object.is_object()) throw std::runtime_error(std::string("\"") + key + "\" is not an object");
    float priority = static_cast<float>(view.priority);
    ReadNumber(object, "priority", priority);
    view.priority = static_cast<int>(priority);
    ReadVector(object, "followOffset", view.followOffset);
    ReadNumber(object, "followDamping", view.followDamping);
    ReadVector(object, "lookAtOffset", view.lookAtOffset);
    ReadNumber(object, "lookAtDamping", view.lookAtDamping);
    ReadNumber(object, "fieldOfView", view.fieldOfView);
}

void ApplyView(eng::VirtualCamera& camera, const CameraManager::ViewSettings& view) {
    camera.priority = view.priority;
    camera.followOffset = view.followOffset;
    camera.followDamping = view.followDamping;
    camera.lookAtOffset = view.lookAtOffset;
    camera.lookAtDamping = view.lookAtDamping;
    camera.fieldOfView = view.fieldOfView;
}
}  // namespace

CameraManager::Settings CameraManager::LoadSettings(const std::string& relativePath) {
    std::string text;
    std::string error;
    Settings settings;
    if (!eng::AssetPaths::ReadText(relativePath, text, error)) {
        eng::Log::Error("CameraManager: " + error + "; the camera uses its default settings");
        return settings;
    }
    if (!ParseSettings(text, settings, error))
        eng::Log::Error("CameraManager: assets/" + relativePath + ": " + error +
                        "; the camera uses its default settings");
    return settings;
}

bool CameraManager::ParseSettings(const std::string& text, Settings& out, std::string& error) {
    try {
        const OrderedJson root = OrderedJson::parse(text);
        if (!root.is_object()) throw std::runtime_error("the top level is not an object");
        for (const auto& [key, value] : root.items()) {
            (void)value;
            // A misspelt key would otherwise leave its value at the default without a word.
            if (key != "titleView" && key != "inGameView" && key != "blendTime" && key != "impulse")
                throw std::runtime_error("unknown key \"" + key + "\"");
        }
        Settings read = out;
        ReadView(root, "titleView", read.titleView);
        ReadView(root, "inGameView", read.inGameView);
        ReadNumber(root, "blendTime", read.blendTime);
        if (root.contains("impulse")) {
            const OrderedJson& impulse = root["impulse"];
            if (!impulse.is_object()) throw std::runtime_error("\"impulse\" is not an object");
            ReadNumber(impulse, "amplitude", read.impulseAmplitude);
            ReadNumber(impulse, "frequency", read.impulseFrequency);
            ReadNumber(impulse, "duration", read.impulseDuration);
            ReadNumber(impulse, "decay", read.impulseDecay);
        }
        out = read;
        return true;
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}

void CameraManager::Initialize() {
    eng::Ref<CameraManager> self(this);
    eng::AddTo(eng::EveryUpdate().Subscribe([self](const eng::Unit&) {
        CameraManager* manager = self.get();
        eng::GameObject* player = manager ? manager->playerTr.get() : nullptr;
        if (!player) return;
        const eng::Vec3 at = player->transform().position();
        if (eng::GameObject* pos = manager->cameraPosTr.get()) pos->transform().SetPosition(at);
        if (eng::GameObject* aim = manager->cameraAimTr.get()) aim->transform().SetPosition(at);
    }),
               *this);
    eng::AddTo(eng::ObserveEveryValueChanged([] {
                   return MainGameModel::Instance()->State();
               }).Subscribe([self](const MainGameModel::GameState& state) {
        if (CameraManager* manager = self.get()) manager->ShowView(state == MainGameModel::GameState::Title);
    }),
               *this);
    chromaticAberration = eng::ChromaticAberrationControl(postProcessVolume.get());
}

void CameraManager::ShowView(bool isTitle) {
    if (eng::VirtualCamera* title = titleCamera.get()) title->SetEnabled(isTitle);
    if (eng::VirtualCamera* inGame = inGameCamera.get()) inGame->SetEnabled(!isTitle);
}

void CameraManager::GenerateImpulse() {
    if (eng::ImpulseSource* source = impulseSource.get()) source->GenerateImpulse();
    chromaticAberration.SetEnabled(true);
    // The fade's per-frame step is made once and idles between flashes; a new flash restarts it.
    aberrationElapsed = 0.0f;
    aberrationFading = true;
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
    const float progress = aberrationElapsed / ABERRATION_FADE_DURATION;
    if (progress < 1.0f) {
        chromaticAberration.SetIntensity(ABERRATION_START_INTENSITY +
                                         (0.0f - ABERRATION_START_INTENSITY) * progress);
        return;
    }
    chromaticAberration.SetEnabled(false);
    aberrationFading = false;
}

CameraManager* CameraManager::Build(eng::Transform* parent, eng::GameObject* mainCamera,
                                    eng::Transform* playerTr, const Settings& settings) {
    auto* root = eng::GameObject::Create("CameraManager", parent);
    auto* manager = root->AddComponent<CameraManager>();
    manager->cameraPosTr = eng::GameObject::Create("CameraPos", &root->transform());
    manager->cameraAimTr = eng::GameObject::Create("CameraAim", &root->transform());
    manager->SetPlayerTr(playerTr);

    auto makeView = [&](const char* name, const ViewSettings& view) {
        auto* camera = eng::GameObject::Create(name, &root->transform())->AddComponent<eng::VirtualCamera>();
        ApplyView(*camera, view);
        camera->SetFollow(&manager->cameraPosTr->transform());
        camera->SetLookAt(&manager->cameraAimTr->transform());
        return camera;
    };
    manager->titleCamera = makeView("TitleCamera", settings.titleView);
    manager->inGameCamera = makeView("InGameCamera", settings.inGameView);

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
        brain->blendTime = settings.blendTime;
    }
    return manager;
}

}  // namespace Skirmora

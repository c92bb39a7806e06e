// Drives the camera rig: anchors on the player, the title or in-game view by match state, and the shake
// with its chromatic-aberration flash.
#pragma once
#include <string>
#include <vector>

#include "common/SettingsTable.h"
#include "engine/core/camera/CameraBrain.h"
#include "engine/core/camera/ChromaticAberrationControl.h"
#include "engine/core/camera/ImpulseSource.h"
#include "engine/core/camera/VirtualCamera.h"
#include "engine/core/render/PostProcessVolume.h"
#include "engine/core/rx/Subscription.h"
#include "engine/core/scene/Component.h"

namespace Skirmora {

class CameraManager : public eng::Component {
public:
    // Aberration at the start of a shake's flash, and the seconds of game time it takes to fade.
    static constexpr float ABERRATION_START_INTENSITY = 0.3f;
    static constexpr float ABERRATION_FADE_DURATION = 0.75f;

    // What an editor would hold on the rig; read from SETTINGS_PATH by Build.
    struct ViewSettings {
        int priority;
        eng::Vec3 followOffset;
        float followDamping;
        eng::Vec3 lookAtOffset;
        float lookAtDamping;
        float fieldOfView;
    };
    struct Settings {
        // Every value at its default.
        Settings();
        // The table of what the file may hold, bound to this object.
        std::vector<SettingsTable::Row> Rows();

        ViewSettings titleView;
        ViewSettings inGameView;
        float blendTime;
        float impulseAmplitude;
        float impulseFrequency;
        float impulseDuration;
        float impulseDecay;
    };
    static constexpr const char* SETTINGS_PATH = "config/Camera.json";
    // On any problem one error line names the file and the defaults are used, so the match still shows.
    static Settings LoadSettings(const std::string& relativePath);
    // false (and `error` says what is wrong) leaves `out` untouched.
    static bool ParseSettings(const std::string& text, Settings& out, std::string& error);

    // Set by Build (what an editor would hold).
    eng::Ref<eng::GameObject> cameraPosTr;
    eng::Ref<eng::GameObject> cameraAimTr;
    eng::Ref<eng::GameObject> playerTr;
    eng::Ref<eng::VirtualCamera> titleCamera;
    eng::Ref<eng::VirtualCamera> inGameCamera;
    eng::Ref<eng::ImpulseSource> impulseSource;
    eng::Ref<eng::PostProcessVolume> postProcessVolume;

    // Starts the anchors following the player and the view switching; takes the aberration settings.
    void Initialize();
    // Shakes the live view and flashes the aberration, restarting a flash still running.
    void GenerateImpulse();
    void SetPlayerTr(eng::Transform* player) { playerTr = player ? &player->gameObject() : nullptr; }

    // `offset` turned by `yawDegrees` about the vertical (0 leaves it; 90 turns +z into +x).
    static eng::Vec3 TurnedBy(eng::Vec3 offset, float yawDegrees);
    // The in-game view's yaw: the player's facing when the match view was first shown.
    float InGameViewYaw() const { return inGameViewYaw; }

    const eng::ChromaticAberrationControl& ChromaticAberration() const { return chromaticAberration; }
    bool IsAberrationFading() const { return aberrationFading; }

    std::string TypeName() const override { return "Skirmora::CameraManager"; }

    // A "CameraManager" object under `parent` with the two anchors, the two views, the shake source and
    // the post-process volume as children; adds a CameraBrain to `mainCamera` (the object carrying the
    // scene's eng::Camera) unless it has one. `playerTr` may be set later with SetPlayerTr.
    static CameraManager* Build(eng::Transform* parent, eng::GameObject* mainCamera, eng::Transform* playerTr,
                                const Settings& settings = LoadSettings(SETTINGS_PATH));

private:
    void ShowView(bool isTitle);
    // Turns the in-game view to look the way the player faces; once a match, so the view does not swing
    // with every turn (a swipe up the screen keeps running the same way).
    void FaceInGameView();
    void FadeAberration();

    eng::ChromaticAberrationControl chromaticAberration;
    eng::CompositeDisposable impulseDisposable;
    float aberrationElapsed = 0.0f;
    bool aberrationFading = false;
    // The in-game view's offsets as authored (for a player facing +z).
    eng::Vec3 inGameFollowOffset{0, 0, 0}, inGameLookAtOffset{0, 0, 0};
    float inGameViewYaw = 0.0f;
    bool inGameViewFaced = false;
};

}  // namespace Skirmora

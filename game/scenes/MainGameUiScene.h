// Controller of the "MainGameUi" scene: holds the title, HUD and result groups and switches them by match
// state.
#pragma once
#include "common/SingletonComponent.h"
#include "engine/core/scene/Camera.h"
#include "engine/core/ui/UiElements.h"
#include "ui/InGameUi.h"
#include "ui/ResultUi.h"
#include "ui/TitleUi.h"

namespace Skirmora {

// Gives other code one place to reach this scene's interface groups, its debug widgets and both
// cameras. The accessors turn the stored references into plain pointers.
class MainGameUiScene : public CommonLibrary::SingletonComponent<MainGameUiScene> {
public:
    eng::Ref<eng::Camera> uiCamera;
    // The leading :: is needed because an accessor below has the same name as this type and hides
    // it inside the class.
    eng::Ref<::Skirmora::TitleUi> titleUi;
    eng::Ref<::Skirmora::InGameUi> inGameUi;
    eng::Ref<::Skirmora::ResultUi> resultUi;
    eng::Ref<eng::GameObject> debugObj;
    eng::Ref<eng::UiText> debugRotationText;
    eng::Ref<eng::UiButton> debugShakeCameraButton;

    void Initialize(eng::Camera* mainCamera);
    ::Skirmora::TitleUi* TitleUi() const { return titleUi.get(); }
    ::Skirmora::InGameUi* InGameUi() const { return inGameUi.get(); }
    ::Skirmora::ResultUi* ResultUi() const { return resultUi.get(); }
    // Outside code can read this camera but not replace it, since its reference is the private
    // one.
    eng::Camera* MainCamera() const { return mainCamera.get(); }
    void DebugSetRotationText(float currentRotation, float rotation);

    // Static, so it can run before a controller exists.
    static void BuildScene();

private:
    eng::Ref<eng::Camera> mainCamera;
};

}  // namespace Skirmora

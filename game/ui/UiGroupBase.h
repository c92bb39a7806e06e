// Base of the three screen groups (title, HUD, result): the two cameras and showing or hiding the group.
#pragma once
#include "engine/core/scene/Camera.h"
#include "engine/core/scene/Component.h"
#include "engine/core/scene/Object.h"

namespace Skirmora {

class UiGroupBase : public eng::Component {
public:
    void SetCamera(eng::Camera* uiCamera, eng::Camera* mainCamera);
    void SetActive(bool isActive);
    void Show() { SetActive(true); }
    void Hide() { SetActive(false); }

protected:
    eng::Ref<eng::Camera> uiCamera;
    eng::Ref<eng::Camera> mainCamera;
};

}  // namespace Skirmora

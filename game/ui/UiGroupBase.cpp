// Screen group cameras and visibility.
#include "ui/UiGroupBase.h"

#include "engine/core/scene/GameObject.h"

namespace Skirmora {

void UiGroupBase::SetCamera(eng::Camera* ui, eng::Camera* main) {
    uiCamera = ui;
    mainCamera = main;
}

void UiGroupBase::SetActive(bool isActive) { gameObject().SetActive(isActive); }

}  // namespace Skirmora

// The match scene: its controller and the objects it is built from.
#include "match/MainGameScene.h"

#include "engine/core/scene/Camera.h"
#include "engine/core/scene/GameObject.h"

namespace Skirmora {
using namespace eng;

// Puts together the match scene: a root object with the controller and its animator, and a child
// camera. SceneBase plays its cues through that animator.
void MainGameScene::BuildScene() {
    auto* root = GameObject::Create("MainGameScene");
    auto* scene = root->AddComponent<MainGameScene>();
    auto* animator = root->AddComponent<Animator>();
    animator->SetController(AnimatorController::Load("anim/Scene.json"));
    scene->animator = animator;

    auto* cameraObject = GameObject::Create("MainCamera", &root->transform());
    cameraObject->SetTag("MainCamera");
    // Height 14 and distance 14 give a 45-degree view down onto the origin.
    cameraObject->transform().SetPosition({0, 14, -14});
    cameraObject->transform().LookAt({0, 0, 0});
    cameraObject->AddComponent<Camera>()->fieldOfView = 50;
}

}  // namespace Skirmora

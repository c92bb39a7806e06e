// GameManager::Instance: the one-time start-up settings of the app, then the saved data.
#include "data/GameManagerObject.h"

#include "common/SingletonClass.h"
#include "engine/core/app/Application.h"
#include "engine/core/debug/DebugPanel.h"
#include "engine/core/scene/GameObject.h"

namespace CommonLibrary {
namespace {
eng::Ref<GameManagerObject> gInstance;
}

void GameManagerObject::OnDestroy() {
    if (gInstance.get() == this) gInstance = nullptr;
}

GameManager* GameManager::Instance() {
    if (GameManagerObject* existing = gInstance.get()) return &existing->manager;
    auto* go = eng::GameObject::Create(SingletonClass<GameManager>::FullTypeName());
    auto* holder = go->AddComponent<GameManagerObject>();
    gInstance = holder;  // registered before start-up, so a use during it finds the same manager
    eng::GameObject::DontDestroyOnLoad(go);
    // A release build never starts the panel (its window backend has none to show).
    if (eng::Application::isDevelopmentBuild()) eng::DebugPanel::Start();
    eng::Application::SetTargetFrameRate(30);
    if (auto r = ScreenResolutionFor(eng::Screen::width(), eng::Screen::height()))
        eng::Screen::SetResolution(r->width, r->height, true);
    // The sound manager was made at application start (app/GameMain), before the first scene.
    const bool japanese = eng::Application::systemLanguage() == eng::SystemLanguage::Japanese;
    holder->manager.Initialize(japanese ? "ja" : "en");
    return &holder->manager;
}

}  // namespace CommonLibrary

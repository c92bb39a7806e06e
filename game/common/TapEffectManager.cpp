// The tap-effect manager's template (its own orthographic camera and the sparkle it pools) and its frame.
#include "common/TapEffectManager.h"

#include "common/InputManager.h"
#include "engine/core/scene/GameObject.h"
#include "engine/core/scene/Resources.h"

namespace CommonLibrary {
using namespace eng;

namespace {
// Away from the arena, so the game's cameras never see the sparkles.
const Vec3 RIG_POSITION{0.0f, 1000.0f, 0.0f};
// How far in front of its camera a touch is placed before the pool's one unit further along z.
constexpr float TOUCH_DEPTH = 10.0f;
}  // namespace

TapEffectManager* TapEffectManager::Instance() {
    if (!instance_) {
        GameObject* go = Resources::Instantiate(TEMPLATE_NAME);
        if (!go) return nullptr;
        GameObject::DontDestroyOnLoad(go);
        instance_ = go->GetComponent<TapEffectManager>();
    }
    return instance_.get();
}

void TapEffectManager::Awake() {
    if (!instance_) instance_ = this;
}

void TapEffectManager::Start() {
    if (TapEffect* base = tapEffectBase.get()) base->Load(&transform(), PRELOAD_COUNT, false);
}

void TapEffectManager::Update() {
    if (!isActive) return;
    const Camera* camera = targetCamera.get();
    TapEffect* base = tapEffectBase.get();
    if (!camera || !base || !InputManager::IsBeganSingleTap()) return;
    const Vec2 screen = InputManager::SinglePosition();
    const Vec3 world = camera->ScreenToWorldPoint(Vec3(screen.x, screen.y, TOUCH_DEPTH));
    base->GetItem(Vec3(world.x, world.y, world.z + 1.0f), Quat(1, 0, 0, 0));
}

void TapEffectManager::OnDestroy() {
    if (instance_.get() == this) instance_ = nullptr;
}

void TapEffectManager::RegisterTemplate() {
    TapEffect::RegisterTemplate();
    Resources::RegisterTemplate(TEMPLATE_NAME, [](Transform* parent) {
        auto* root = GameObject::Create("TapEffectManager", parent);
        root->transform().SetPosition(RIG_POSITION);
        auto* manager = root->AddComponent<TapEffectManager>();

        auto* cameraObject = GameObject::Create("TapEffectCamera", &root->transform());
        auto* camera = cameraObject->AddComponent<Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 5.0f;
        camera->clearsColor = false;
        camera->depth = 20;
        camera->drawsOverScreens = true;  // a tap on a button sparkles too
        camera->cullingMask = 1 << TapEffect::LAYER;
        manager->targetCamera = camera;

        // The template the pool copies; it stays switched off under the manager.
        GameObject* base = Resources::Instantiate(TapEffect::TEMPLATE_NAME, &root->transform());
        base->SetActive(false);
        manager->tapEffectBase = base->GetComponent<TapEffect>();
        return root;
    });
}

}  // namespace CommonLibrary

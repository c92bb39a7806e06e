// Shows a pooled sparkle where the first finger goes down, while switched on; off unless asked for.
#pragma once
#include <string>

#include "common/TapEffect.h"
#include "engine/core/scene/Camera.h"
#include "engine/core/scene/Component.h"

namespace CommonLibrary {

class TapEffectManager : public eng::Component {
public:
    static constexpr const char* TEMPLATE_NAME = "TapEffectManager";
    // Copies made ready when the manager starts.
    static constexpr int PRELOAD_COUNT = 5;

    // Made from the "TapEffectManager" template on first use and kept across scene loads.
    static TapEffectManager* Instance();

    eng::Ref<eng::Camera> targetCamera;
    eng::Ref<TapEffect> tapEffectBase;

    bool IsActive() const { return isActive; }
    void SetIsActive(bool active) { isActive = active; }

    // One placed in a scene is the instance as well.
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    std::string TypeName() const override { return "CommonLibrary::TapEffectManager"; }

    static void RegisterTemplate();

private:
    bool isActive = false;
    static inline eng::Ref<TapEffectManager> instance_;
};

}  // namespace CommonLibrary

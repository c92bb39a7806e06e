// Builds the scene object every character is made of: body, feet sensor, model and bullet nodes, the
// five action states, and the controller that drives them.
#pragma once
#include <functional>
#include <string>

#include "chara/CharaControllerBase.h"
#include "engine/core/scene/GameObject.h"
#include "engine/core/scene/Math.h"

namespace Skirmora {

class CharaRig {
public:
    // The authored placement of the rig's parts; the root is at the feet, facing +z, like the models.
    struct Shape {
        float bodyRadius = 0.4f;
        float bodyHeight = 1.7f;  // the capsule, caps included
        float mass = 1.0f;
        float drag = 0.0f;
        float feetRadius = 0.2f;
        eng::Vec3 feetCenter{0, 0.05f, 0};
        eng::Vec3 bulletHolderPosition{0, 0.8f, 1.0f};
    };

    // Names of the rig's child nodes.
    static constexpr const char* GROUND_SENSOR = "GroundSensor";
    static constexpr const char* CHARA_HOLDER = "CharaHolder";
    static constexpr const char* BULLET_HOLDER = "BulletHolder";

    // A character object carrying a new `Controller` (a CharaControllerBase) wired to the rig's parts.
    template <class Controller, class... Args>
    static Controller* Build(const std::string& name, eng::Transform* parent, const Shape& shape,
                             Args&&... args) {
        Controller* controller = nullptr;
        Build(name, parent, shape, [&](eng::GameObject& root) -> CharaControllerBase* {
            controller = root.AddComponent<Controller>(std::forward<Args>(args)...);
            return controller;
        });
        return controller;
    }

    // The same with the authored placement. An overload, not a default argument: a default built from a
    // nested struct's member initialisers is not allowed inside the enclosing class (clang refuses it).
    template <class Controller>
    static Controller* Build(const std::string& name, eng::Transform* parent) {
        return Build<Controller>(name, parent, Shape());
    }

    // The same with the controller added by `addController`; returns the root.
    static eng::GameObject* Build(
        const std::string& name, eng::Transform* parent, const Shape& shape,
        const std::function<CharaControllerBase*(eng::GameObject& root)>& addController);
};

}  // namespace Skirmora

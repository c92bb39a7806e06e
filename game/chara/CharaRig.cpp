// The character object's parts in the order the engine needs them: the body before its colliders, the
// controller before the state machine that wakes behaviours looking for it.
#include "chara/CharaRig.h"

#include "chara/AttackingState.h"
#include "chara/DamagedState.h"
#include "chara/DeadState.h"
#include "chara/HitFlash.h"
#include "chara/IdleState.h"
#include "chara/MovingState.h"
#include "common/GameLayers.h"
#include "engine/core/fsm/StateMachine.h"
#include "engine/core/physics/Colliders.h"

namespace Skirmora {

eng::GameObject* CharaRig::Build(
    const std::string& name, eng::Transform* parent, const Shape& shape,
    const std::function<CharaControllerBase*(eng::GameObject& root)>& addController) {
    eng::GameObject* root = eng::GameObject::Create(name, parent);
    root->SetTag("Character");
    root->SetLayer(GameLayers::Character());

    auto* body = root->AddComponent<eng::Rigidbody>();
    body->mass = shape.mass;
    body->drag = shape.drag;
    body->useGravity = true;
    body->freezeRotation = {true, true, true};
    body->Refresh();
    // The body is two stacked spheres, feet and head, rather than a capsule: spheres meet the box tiles
    // through an exact test instead of the general convex one, which matters with fourteen characters on
    // a hundred and fifty tiles.
    auto* lower = root->AddComponent<eng::SphereCollider>();
    lower->SetRadius(shape.bodyRadius);
    lower->SetCenter(eng::Vec3(0, shape.bodyRadius, 0));
    auto* upper = root->AddComponent<eng::SphereCollider>();
    upper->SetRadius(shape.bodyRadius);
    upper->SetCenter(eng::Vec3(0, shape.bodyHeight - shape.bodyRadius, 0));

    eng::GameObject* feet = eng::GameObject::Create(GROUND_SENSOR, &root->transform());
    feet->SetLayer(GameLayers::GroundSensor());
    auto* feetSphere = feet->AddComponent<eng::SphereCollider>();
    feetSphere->SetIsTrigger(true);
    feetSphere->SetRadius(shape.feetRadius);
    feetSphere->SetCenter(shape.feetCenter);

    eng::GameObject* charaHolder = eng::GameObject::Create(CHARA_HOLDER, &root->transform());
    eng::GameObject* bulletHolder = eng::GameObject::Create(BULLET_HOLDER, &root->transform());
    bulletHolder->transform().SetLocalPosition(shape.bulletHolderPosition);

    CharaControllerBase* controller = addController(*root);
    if (controller) {
        controller->groundDetectCollider = feetSphere;
        controller->charaHolderTr = charaHolder;
        controller->bulletHolderTr = bulletHolder;
    }

    auto* machine = root->AddComponent<eng::StateMachine>();
    machine->AddBehaviour<IdleState>("Idle");
    machine->AddBehaviour<MovingState>("Moving");
    machine->AddBehaviour<AttackingState>("Attacking");
    machine->AddBehaviour<DamagedState>("Damaged");
    machine->AddBehaviour<DeadState>("Dead");
    machine->SetStartState("Idle");
    // Waits switched off until the first hit.
    auto* flash = root->AddComponent<HitFlash>();
    flash->SetEnabled(false);
    if (controller) controller->hitFlash = flash;
    return root;
}

}  // namespace Skirmora

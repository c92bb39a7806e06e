// Trigger contacts of one collider's object as streams, so a sensor on a child can be watched from its owner.
#pragma once
#include "engine/core/physics/Colliders.h"
#include "engine/core/rx/Observable.h"
#include "engine/core/scene/Component.h"

namespace Skirmora {

// Sits on the object of the sensor's collider: it hears only that object's own contacts, whereas the
// owner with the rigidbody also hears every other collider it carries.
class TriggerRelay : public eng::Component {
public:
    // The relay on `object`, added when there is none yet.
    static TriggerRelay& Of(eng::GameObject& object);

    eng::Observable<eng::Collider*> OnTriggerEnterAsObservable() const { return enter.AsObservable(); }
    eng::Observable<eng::Collider*> OnTriggerExitAsObservable() const { return exit.AsObservable(); }

    void OnTriggerEnter(eng::Collider& other) override { enter.OnNext(&other); }
    void OnTriggerExit(eng::Collider& other) override { exit.OnNext(&other); }
    std::string TypeName() const override { return "Skirmora::TriggerRelay"; }

private:
    eng::Subject<eng::Collider*> enter;
    eng::Subject<eng::Collider*> exit;
};

}  // namespace Skirmora

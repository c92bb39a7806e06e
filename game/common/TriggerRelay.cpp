// Finding or adding the relay of an object.
#include "common/TriggerRelay.h"

#include "engine/core/scene/GameObject.h"

namespace Skirmora {

TriggerRelay& TriggerRelay::Of(eng::GameObject& object) {
    if (auto* relay = object.GetComponent<TriggerRelay>()) return *relay;
    return *object.AddComponent<TriggerRelay>();
}

}  // namespace Skirmora

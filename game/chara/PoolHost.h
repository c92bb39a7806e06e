// Where a pool of switched-off objects lives: a child of its host, made on first use and switched off, so
// whatever waits under it touches, plays and draws nothing, and goes with the host (and so the scene).
#pragma once
#include "engine/core/scene/GameObject.h"

namespace Skirmora {

template <class Pool>
Pool& FindOrMakePool(eng::GameObject& host) {
    for (eng::Transform* child : host.transform().children())
        if (auto* pool = child->gameObject().GetComponent<Pool>()) return *pool;
    eng::GameObject* node = eng::GameObject::Create(Pool::OBJECT_NAME, &host.transform());
    node->SetActive(false);
    return *node->AddComponent<Pool>();
}

}  // namespace Skirmora

// The scene object that carries the game manager for the run and raises its start-up notification.
#pragma once
#include "data/GameManager.h"
#include "engine/core/scene/Component.h"

namespace CommonLibrary {

class GameManagerObject : public eng::Component {
public:
    GameManager manager;
    // From the first frame after creation, every frame: waiting start-up callbacks run once.
    void Update() override { manager.RaiseInitializedEvent(); }
    void OnDestroy() override;
};

}  // namespace CommonLibrary

// The state of being knocked back: it lasts until the character lands on a tile or dies.
#pragma once
#include <string>

#include "engine/core/fsm/StateBehaviour.h"

namespace Skirmora {

class CharaControllerBase;

class DamagedState : public eng::StateBehaviour {
public:
    std::string movingState = "Moving";
    std::string deadState = "Dead";

    void OnWake() override;
    void OnBegin() override;
    void OnUpdate() override;
    void OnTrigger(const std::string& message) override;

private:
    CharaControllerBase* controller = nullptr;
    float timer = 0.0f;
};

}  // namespace Skirmora

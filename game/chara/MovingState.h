// The state a character runs and charges in; entering it hands the character a fresh bullet.
#pragma once
#include <string>

#include "engine/core/fsm/StateBehaviour.h"

namespace Skirmora {

class CharaControllerBase;

class MovingState : public eng::StateBehaviour {
public:
    std::string attackingState = "Attacking";
    std::string damagedState = "Damaged";
    std::string deadState = "Dead";

    void OnWake() override;
    void OnBegin() override;
    void OnTrigger(const std::string& message) override;

private:
    CharaControllerBase* controller = nullptr;
};

}  // namespace Skirmora

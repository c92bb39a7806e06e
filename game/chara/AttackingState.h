// The state of firing: the held bullet flies on entry and the character runs again half a second later.
#pragma once
#include <string>

#include "engine/core/fsm/StateBehaviour.h"

namespace Skirmora {

class CharaControllerBase;

class AttackingState : public eng::StateBehaviour {
public:
    std::string movingState = "Moving";
    std::string damagedState = "Damaged";
    std::string deadState = "Dead";
    // Seconds the attack lasts.
    static constexpr float ATTACK_DURATION = 0.5f;

    void OnWake() override;
    void OnBegin() override;
    void OnUpdate() override;
    void OnEnd() override;
    void OnTrigger(const std::string& message) override;

private:
    CharaControllerBase* controller = nullptr;
    float timer = 0.0f;
};

}  // namespace Skirmora

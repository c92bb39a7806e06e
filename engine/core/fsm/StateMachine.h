// A state-machine component: named states with behaviours, trigger messages for the current state only,
// and transitions that take effect on the machine's next update (the first request wins).
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/fsm/StateBehaviour.h"
#include "engine/core/scene/Component.h"

namespace eng {

class StateMachine : public Component {
public:
    // Adds a state; the first state added is where the machine starts unless SetStartState says else.
    void AddState(const std::string& name);
    bool HasState(const std::string& name) const;
    void SetStartState(const std::string& name);

    // Binds a new behaviour to the state `stateName` (added when missing); behaviours of a state are
    // called in the order added.
    template <class B, class... Args>
    B* AddBehaviour(const std::string& stateName, Args&&... args) {
        auto behaviour = std::make_unique<B>(std::forward<Args>(args)...);
        B* raw = behaviour.get();
        Bind(stateName, std::move(behaviour));
        return raw;
    }

    // The current state's name; empty before the machine has started or when it has no states.
    const std::string& CurrentStateName() const;
    bool IsState(const std::string& name) const { return CurrentStateName() == name; }

    // Hands `message` to the current state's behaviours only. The machine starts first if it has not.
    void SendTrigger(const std::string& message);

    // Requests a switch to `stateName`, done at the start of the machine's next update: the current
    // state ends, the new one begins, then the new one's every-frame callback runs in that same update.
    // While a request is waiting, later ones are ignored (false), so the first request of a frame
    // wins. An unknown state is an error line and false.
    bool Transition(const std::string& stateName);
    bool HasPendingTransition() const { return pending_ >= 0; }
    // The state a waiting request leads to; empty when none waits.
    const std::string& PendingStateName() const;
    // Turns a waiting request for `from` into one for `to` (a hit overtaking an attack asked for before
    // it took effect); false, and nothing changes, unless `from` is the one waiting.
    bool ReplacePendingTransition(const std::string& from, const std::string& to);

    void Start() override;
    void Update() override;
    void LateUpdate() override;
    std::string TypeName() const override { return "eng::StateMachine"; }

private:
    struct State {
        std::string name;
        std::vector<std::unique_ptr<StateBehaviour>> behaviours;
    };
    void Bind(const std::string& stateName, std::unique_ptr<StateBehaviour> behaviour);
    int IndexOf(const std::string& name) const;
    void EnsureStarted();
    void Enter(int index);

    // States never go away, so indices stay valid; behaviours' callbacks may request transitions.
    std::vector<State> states_;
    int start_ = 0;
    int current_ = -1;
    int pending_ = -1;
    bool started_ = false;
};

}  // namespace eng

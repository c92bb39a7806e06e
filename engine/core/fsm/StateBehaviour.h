// Behaviour bound to one state of a state machine; the machine calls it while that state is current.
#pragma once
#include <string>

namespace eng {

class StateMachine;
class GameObject;

class StateBehaviour {
public:
    virtual ~StateBehaviour() = default;

    // Once, the first time the machine enters this behaviour's state, before its first OnBegin.
    virtual void OnWake() {}
    virtual void OnBegin() {}
    // Every frame while the state is current: from the machine's update and its late update.
    virtual void OnUpdate() {}
    virtual void OnLateUpdate() {}
    virtual void OnEnd() {}
    // A trigger message sent to the machine while this state is current.
    virtual void OnTrigger(const std::string& message) { (void)message; }

    StateMachine& machine() const { return *machine_; }
    GameObject& gameObject() const;
    // Asks the machine to switch to `stateName` on its next update (see StateMachine::Transition).
    bool Transition(const std::string& stateName) const;

private:
    friend class StateMachine;
    StateMachine* machine_ = nullptr;
    bool woken_ = false;
};

}  // namespace eng

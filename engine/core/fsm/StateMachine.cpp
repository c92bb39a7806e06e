// State switching and the calls into the current state's behaviours.
#include "engine/core/fsm/StateMachine.h"

#include "engine/core/base/Log.h"
#include "engine/core/scene/GameObject.h"

namespace eng {

GameObject& StateBehaviour::gameObject() const { return machine_->gameObject(); }
bool StateBehaviour::Transition(const std::string& stateName) const {
    return machine_->Transition(stateName);
}

void StateMachine::AddState(const std::string& name) {
    if (IndexOf(name) < 0) states_.push_back(State{name, {}});
}

bool StateMachine::HasState(const std::string& name) const { return IndexOf(name) >= 0; }

void StateMachine::SetStartState(const std::string& name) {
    const int index = IndexOf(name);
    if (index < 0) {
        Log::Error("StateMachine on \"" + gameObject().name() + "\": no state \"" + name + "\" to start in");
        return;
    }
    start_ = index;
}

void StateMachine::Bind(const std::string& stateName, std::unique_ptr<StateBehaviour> behaviour) {
    AddState(stateName);
    behaviour->machine_ = this;
    states_[IndexOf(stateName)].behaviours.push_back(std::move(behaviour));
}

int StateMachine::IndexOf(const std::string& name) const {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) return static_cast<int>(i);
    return -1;
}

const std::string& StateMachine::CurrentStateName() const {
    static const std::string kNone;
    return current_ >= 0 ? states_[current_].name : kNone;
}

void StateMachine::EnsureStarted() {
    if (started_ || states_.empty()) return;
    started_ = true;
    Enter(start_);
}

void StateMachine::Enter(int index) {
    current_ = index;
    // Looked up by index each time: a callback may add states or behaviours.
    for (size_t i = 0; i < states_[index].behaviours.size(); ++i) {
        StateBehaviour& b = *states_[index].behaviours[i];
        if (!b.woken_) {
            b.woken_ = true;
            b.OnWake();
        }
        b.OnBegin();
    }
}

void StateMachine::SendTrigger(const std::string& message) {
    EnsureStarted();
    if (current_ < 0) return;
    const int index = current_;
    for (size_t i = 0; i < states_[index].behaviours.size(); ++i)
        states_[index].behaviours[i]->OnTrigger(message);
}

bool StateMachine::Transition(const std::string& stateName) {
    const int index = IndexOf(stateName);
    if (index < 0) {
        Log::Error("StateMachine on \"" + gameObject().name() + "\": no state \"" + stateName + "\"");
        return false;
    }
    if (pending_ >= 0) return false;
    pending_ = index;
    return true;
}

const std::string& StateMachine::PendingStateName() const {
    static const std::string none;
    return pending_ >= 0 ? states_[static_cast<size_t>(pending_)].name : none;
}

bool StateMachine::ReplacePendingTransition(const std::string& from, const std::string& to) {
    if (pending_ < 0 || pending_ != IndexOf(from)) return false;
    const int index = IndexOf(to);
    if (index < 0) {
        Log::Error("StateMachine on \"" + gameObject().name() + "\": no state \"" + to + "\"");
        return false;
    }
    pending_ = index;
    return true;
}

void StateMachine::Start() { EnsureStarted(); }

void StateMachine::Update() {
    EnsureStarted();
    if (pending_ >= 0) {
        const int next = pending_;
        pending_ = -1;
        if (current_ >= 0)
            for (size_t i = 0; i < states_[current_].behaviours.size(); ++i)
                states_[current_].behaviours[i]->OnEnd();
        Enter(next);
    }
    if (current_ < 0) return;
    const int index = current_;
    for (size_t i = 0; i < states_[index].behaviours.size(); ++i) states_[index].behaviours[i]->OnUpdate();
}

void StateMachine::LateUpdate() {
    if (current_ < 0) return;
    const int index = current_;
    for (size_t i = 0; i < states_[index].behaviours.size(); ++i)
        states_[index].behaviours[i]->OnLateUpdate();
}

}  // namespace eng

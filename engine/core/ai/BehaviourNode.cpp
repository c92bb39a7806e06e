// Node lifecycle: start on entry, end on a result or an abort, children ended before their parent.
#include "engine/core/ai/BehaviourNode.h"

#include "engine/core/ai/BehaviourTreeRunner.h"

namespace eng {

const NodeParameter* BehaviourNode::FindParameter(std::string_view name) const {
    auto it = parameters_.find(name);
    return it == parameters_.end() ? nullptr : &it->second;
}

const std::string& BehaviourNode::ParameterValue(const NodeParameter* parameter) const {
    static const std::string none;
    if (!parameter) return none;
    if (!parameter->bound) return parameter->value;
    return runner_ ? runner_->Variable(parameter->value) : none;
}

GameObject& BehaviourNode::gameObject() const { return runner_->gameObject(); }

NodeStatus BehaviourNode::Tick() {
    if (!running_) {
        running_ = true;
        Reset();
        OnStart();
    }
    const NodeStatus status = Run();
    // The node may have been aborted from inside its own update (its runner disabled): end it once.
    if (status != NodeStatus::Running && running_) {
        running_ = false;
        OnEnd();
    }
    return status;
}

void BehaviourNode::Abort() {
    if (!running_) return;
    ForEachChild([](BehaviourNode& child) { child.Abort(); });
    running_ = false;
    OnEnd();
}

void BehaviourNode::Bind(BehaviourTreeRunner* runner, std::string type, std::string name,
                         std::map<std::string, NodeParameter> parameters) {
    runner_ = runner;
    type_ = std::move(type);
    name_ = std::move(name);
    parameters_.clear();
    for (auto& [key, parameter] : parameters) parameters_.emplace(key, std::move(parameter));
}

}  // namespace eng

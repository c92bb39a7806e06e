// Base of every behaviour-tree node: its lifecycle (wake, start, end), text parameters and owner object.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/scene/GameObject.h"

namespace eng {

class BehaviourTreeRunner;
class DecoratorNode;

// What a node reports for one tree update.
enum class NodeStatus { Success, Failure, Running };

// A text parameter as authored: a literal, or the name of one of the tree's variables.
struct NodeParameter {
    std::string value;
    bool bound = false;  // value names a tree variable, read when the parameter is asked for
};

class BehaviourNode {
public:
    virtual ~BehaviourNode() = default;

    // Once, on the tree's first update, before any node starts.
    virtual void OnWake() {}
    // Each time the tree enters the node.
    virtual void OnStart() {}
    // Each time the node is left: finished with a result, or aborted while it ran.
    virtual void OnEnd() {}

    // The node's text parameter; a binding reads the runner's variable now, so a changed variable
    // reaches the node. Empty when the node has no such parameter.
    // Looked up by a view over a map that compares with one, so a node asking every update with a
    // literal builds no string and copies none.
    const std::string& Parameter(std::string_view name) const { return ParameterValue(FindParameter(name)); }
    // The same in two halves, for a node that asks every update: the entry, found once (entries stay
    // put once the node is bound; nullptr when it has no such parameter), and its text now.
    const NodeParameter* FindParameter(std::string_view name) const;
    const std::string& ParameterValue(const NodeParameter* parameter) const;
    bool HasParameter(std::string_view name) const { return parameters_.find(name) != parameters_.end(); }

    // The authored name, or the type when the file gives none.
    const std::string& Name() const { return name_.empty() ? type_ : name_; }
    const std::string& Type() const { return type_; }
    bool IsRunning() const { return running_; }

    BehaviourTreeRunner& runner() const { return *runner_; }
    GameObject& gameObject() const;
    Transform& transform() const { return gameObject().transform(); }
    template <class T>
    T* GetComponent() const {
        return gameObject().template GetComponent<T>();
    }

    // The tree's side, called by parents and the runner.
    // Starts the node if it is not running, runs it once, and ends it when it finished.
    NodeStatus Tick();
    // Ends the node (children first) if it is running; a node that is not running is left alone.
    void Abort();
    virtual void ForEachChild(const std::function<void(BehaviourNode&)>& fn) { (void)fn; }
    // The node as a decorator, or nullptr: a selector asks its higher-priority children every update.
    virtual DecoratorNode* AsDecorator() { return nullptr; }
    // Filled in when the tree is built for a runner.
    void Bind(BehaviourTreeRunner* runner, std::string type, std::string name,
              std::map<std::string, NodeParameter> parameters);

protected:
    // One update of a running node.
    virtual NodeStatus Run() = 0;
    // Entering afresh: composites go back to their first child.
    virtual void Reset() {}

private:
    BehaviourTreeRunner* runner_ = nullptr;
    std::string type_;
    std::string name_;
    std::map<std::string, NodeParameter, std::less<>> parameters_;
    bool running_ = false;
};

}  // namespace eng

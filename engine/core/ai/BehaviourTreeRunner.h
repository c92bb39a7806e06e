// Component that runs a behaviour tree for its object at the tree's update rate.
#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/core/ai/ActionNode.h"
#include "engine/core/ai/BehaviourTree.h"
#include "engine/core/scene/Component.h"

namespace eng {

// The tree updates in this component's Update, at most once a frame: with an update rate of r ticks
// per second it updates whenever 1/r seconds of scaled time have gathered since the last update (a rate
// of 0, or one above the frame rate, updates every frame). A tree whose root finishes starts again
// from the root at its next update. Nodes wake on the first update.
class BehaviourTreeRunner : public Component {
public:
    // Builds this object's own nodes from `tree` (nodes keep per-object state). The running nodes of a
    // previous tree end first. A tree that cannot be built leaves the runner without one.
    void SetTree(std::shared_ptr<const BehaviourTree> tree);
    const BehaviourTree* tree() const { return tree_.get(); }
    bool HasTree() const { return root_ != nullptr; }

    // Ticks per second; starts as the tree file's value.
    float updateRate() const { return updateRate_; }
    void SetUpdateRate(float ticksPerSecond) { updateRate_ = ticksPerSecond < 0 ? 0 : ticksPerSecond; }

    // One tree update now, whatever the rate. Returns the root's result (Failure without a tree).
    NodeStatus Tick();
    int tickCount() const { return tickCount_; }

    // Text variables that node parameters bind to; they start as the tree file's values.
    const std::string& Variable(std::string_view name) const;
    void SetVariable(const std::string& name, const std::string& value) { variables_[name] = value; }

    // The first running action in tree order after the last update (nullptr when none runs).
    ActionNode* RunningAction() const;
    // Names of the running nodes from the root down to that action, joined by '/'.
    std::string RunningPath() const;
    // Ends every running node (the next update starts from the root).
    void Stop();

    void Update() override;
    void OnDisable() override;
    std::string TypeName() const override { return "eng::BehaviourTreeRunner"; }

private:
    std::shared_ptr<const BehaviourTree> tree_;
    std::unique_ptr<BehaviourNode> root_;
    std::map<std::string, std::string, std::less<>> variables_;
    float updateRate_ = 0;
    float sinceTick_ = 0;
    bool woken_ = false;
    bool firstUpdate_ = true;
    int tickCount_ = 0;
};

}  // namespace eng

// A leaf of a behaviour tree: the game's actions override OnExecute and report a result each update.
#pragma once
#include "engine/core/ai/BehaviourNode.h"

namespace eng {

class ActionNode : public BehaviourNode {
public:
    // Each tree update while the node runs: Success or Failure finishes it, Running keeps it until the
    // next update (or until the tree leaves it, which calls OnEnd).
    virtual NodeStatus OnExecute() { return NodeStatus::Running; }

protected:
    NodeStatus Run() final { return OnExecute(); }
};

}  // namespace eng

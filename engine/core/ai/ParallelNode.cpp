// Parallel update: every unfinished child runs once; a failure ends the rest at once.
#include "engine/core/ai/ParallelNode.h"

namespace eng {

void ParallelNode::Reset() { succeeded_.assign(children_.size(), false); }

NodeStatus ParallelNode::Run() {
    bool anyRunning = false;
    for (size_t i = 0; i < children_.size(); ++i) {
        if (succeeded_[i]) continue;
        const NodeStatus status = children_[i]->Tick();
        if (status == NodeStatus::Failure) {
            for (auto& c : children_) c->Abort();
            return NodeStatus::Failure;
        }
        if (status == NodeStatus::Success)
            succeeded_[i] = true;
        else
            anyRunning = true;
    }
    return anyRunning ? NodeStatus::Running : NodeStatus::Success;
}

}  // namespace eng

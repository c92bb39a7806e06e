// The decorator's update: test on entry, re-test while running when it aborts itself, then run the child.
#include "engine/core/ai/DecoratorNode.h"

namespace eng {

NodeStatus DecoratorNode::Run() {
    if (!child_) return NodeStatus::Failure;
    if (!child_->IsRunning()) {
        if (!CanExecute()) return NodeStatus::Failure;
    } else if (AbortsSelf() && !CanExecute()) {
        child_->Abort();
        return NodeStatus::Failure;
    }
    return child_->Tick();
}

}  // namespace eng

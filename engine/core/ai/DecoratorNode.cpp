// The decorator's update: test on entry, re-test while running when it aborts itself, then run the child.
#include "engine/core/ai/DecoratorNode.h"

#include <utility>

namespace eng {

NodeStatus DecoratorNode::Run() {
    if (!child_) return NodeStatus::Failure;
    const bool tested = std::exchange(tested_, false);
    if (!child_->IsRunning()) {
        if (!tested && !CanExecute()) return NodeStatus::Failure;
    } else if (AbortsSelf() && !CanExecute()) {
        child_->Abort();
        return NodeStatus::Failure;
    }
    return child_->Tick();
}

}  // namespace eng

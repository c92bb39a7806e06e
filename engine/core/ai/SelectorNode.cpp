// Selector update: lower-priority aborts first, then resume at the running child or try the next one.
#include "engine/core/ai/SelectorNode.h"

#include "engine/core/ai/DecoratorNode.h"

namespace eng {

NodeStatus SelectorNode::Run() {
    if (current_ < children_.size() && children_[current_]->IsRunning()) {
        // A higher-priority branch whose condition now holds takes over from the running one.
        for (size_t i = 0; i < current_; ++i) {
            DecoratorNode* decorator = children_[i]->AsDecorator();
            if (decorator && decorator->AbortsLowerPriority() && decorator->CanExecute()) {
                children_[current_]->Abort();
                decorator->MarkTested();
                current_ = i;
                break;
            }
        }
    }
    for (; current_ < children_.size(); ++current_) {
        const NodeStatus status = children_[current_]->Tick();
        if (status != NodeStatus::Failure) return status;
    }
    return NodeStatus::Failure;
}

}  // namespace eng

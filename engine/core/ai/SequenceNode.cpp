// Sequence update: resumes at the running child; later children start in the same update.
#include "engine/core/ai/SequenceNode.h"

namespace eng {

NodeStatus SequenceNode::Run() {
    for (; current_ < children_.size(); ++current_) {
        const NodeStatus status = children_[current_]->Tick();
        if (status != NodeStatus::Success) return status;
    }
    return NodeStatus::Success;
}

}  // namespace eng

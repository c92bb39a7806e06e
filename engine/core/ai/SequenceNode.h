// Runs its children in order until one fails: succeeds when all succeed, fails at the first failure.
#pragma once
#include "engine/core/ai/CompositeNode.h"

namespace eng {

class SequenceNode : public CompositeNode {
protected:
    NodeStatus Run() override;
};

}  // namespace eng

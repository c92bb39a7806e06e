// Runs all its children at every update: fails as soon as one fails (the others are aborted), succeeds
// once every child has succeeded.
#pragma once
#include <vector>

#include "engine/core/ai/CompositeNode.h"

namespace eng {

class ParallelNode : public CompositeNode {
protected:
    NodeStatus Run() override;
    void Reset() override;

private:
    std::vector<bool> succeeded_;
};

}  // namespace eng

// Tries its children in priority order until one does not fail: succeeds at the first success, fails
// when all fail. Earlier decorator children that abort lower priority take over a later running child.
#pragma once
#include "engine/core/ai/CompositeNode.h"

namespace eng {

class SelectorNode : public CompositeNode {
protected:
    NodeStatus Run() override;
};

}  // namespace eng

// Base of the nodes that run several children in order: sequence, selector and parallel.
#pragma once
#include <memory>
#include <vector>

#include "engine/core/ai/BehaviourNode.h"

namespace eng {

class CompositeNode : public BehaviourNode {
public:
    void AddChild(std::unique_ptr<BehaviourNode> child) { children_.push_back(std::move(child)); }
    const std::vector<std::unique_ptr<BehaviourNode>>& children() const { return children_; }
    void ForEachChild(const std::function<void(BehaviourNode&)>& fn) override {
        for (auto& c : children_) fn(*c);
    }

protected:
    void Reset() override { current_ = 0; }
    std::vector<std::unique_ptr<BehaviourNode>> children_;
    size_t current_ = 0;  // the child running or next to run (sequence, selector)
};

}  // namespace eng

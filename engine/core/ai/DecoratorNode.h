// A condition guarding one child branch, with the abort settings that re-test it while the tree runs.
#pragma once
#include <memory>

#include "engine/core/ai/BehaviourNode.h"

namespace eng {

// Self: the condition is re-tested at every update while the branch runs, and a false test aborts the
// branch (the decorator fails). LowerPriority: while a later sibling under the same selector runs, the
// condition is re-tested at every update, and a true test aborts that sibling and enters this branch.
enum class AbortType { None, Self, LowerPriority, Both };

class DecoratorNode : public BehaviourNode {
public:
    // The condition test: false keeps the branch from starting (the decorator fails).
    virtual bool CanExecute() { return true; }
    DecoratorNode* AsDecorator() override { return this; }

    AbortType abortType() const { return abortType_; }
    bool AbortsSelf() const { return abortType_ == AbortType::Self || abortType_ == AbortType::Both; }
    bool AbortsLowerPriority() const {
        return abortType_ == AbortType::LowerPriority || abortType_ == AbortType::Both;
    }
    BehaviourNode* child() const { return child_.get(); }

    // Set when the tree is built.
    void SetAbortType(AbortType type) { abortType_ = type; }
    void SetChild(std::unique_ptr<BehaviourNode> child) { child_ = std::move(child); }
    // The parent selector has just tested the condition true: the entry that follows does not test again.
    void MarkTested() { tested_ = true; }
    void ForEachChild(const std::function<void(BehaviourNode&)>& fn) override {
        if (child_) fn(*child_);
    }

protected:
    NodeStatus Run() final;

private:
    AbortType abortType_ = AbortType::None;
    std::unique_ptr<BehaviourNode> child_;
    bool tested_ = false;
};

}  // namespace eng

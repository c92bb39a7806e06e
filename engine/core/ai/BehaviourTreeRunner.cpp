// Running a tree: waking its nodes once, pacing its updates, ending running nodes when it stops.
#include "engine/core/ai/BehaviourTreeRunner.h"

#include <algorithm>

#include "engine/core/base/Time.h"

namespace eng {

void BehaviourTreeRunner::SetTree(std::shared_ptr<const BehaviourTree> tree) {
    // Comes before the nodes are destroyed, because dropping them does not call OnEnd; this way
    // they end while the old tree and its variables are still in place.
    Stop();
    root_.reset();
    tree_ = std::move(tree);
    woken_ = false;
    firstUpdate_ = true;
    sinceTick_ = 0;
    if (!tree_) return;
    variables_.clear();
    variables_.insert(tree_->variables().begin(), tree_->variables().end());
    updateRate_ = tree_->updateRate();
    root_ = tree_->Instantiate(*this);
}

NodeStatus BehaviourTreeRunner::Tick() {
    if (!root_) return NodeStatus::Failure;
    if (!woken_) {
        // Set before the walk, so a Tick made from inside an OnWake does not wake the nodes again.
        // Parents wake before their children.
        woken_ = true;
        std::function<void(BehaviourNode&)> wake = [&wake](BehaviourNode& node) {
            node.OnWake();
            node.ForEachChild(wake);
        };
        wake(*root_);
    }
    ++tickCount_;
    return root_->Tick();
}

const std::string& BehaviourTreeRunner::Variable(std::string_view name) const {
    static const std::string empty;
    auto it = variables_.find(name);
    return it == variables_.end() ? empty : it->second;
}

ActionNode* BehaviourTreeRunner::RunningAction() const {
    ActionNode* found = nullptr;
    std::function<void(BehaviourNode&)> visit = [&](BehaviourNode& node) {
        if (found || !node.IsRunning()) return;
        if (auto* action = dynamic_cast<ActionNode*>(&node)) found = action;
        node.ForEachChild(visit);
    };
    if (root_) visit(*root_);
    return found;
}

std::string BehaviourTreeRunner::RunningPath() const {
    std::string path;
    std::function<bool(BehaviourNode&)> visit = [&](BehaviourNode& node) {
        if (!node.IsRunning()) return false;
        const size_t before = path.size();
        // Names are added on the way down and cut off again when a branch holds no running action,
        // so the path is empty if none runs.
        path += (path.empty() ? "" : "/") + node.Name();
        if (dynamic_cast<ActionNode*>(&node)) return true;
        bool reached = false;
        node.ForEachChild([&](BehaviourNode& child) { reached = reached || visit(child); });
        if (!reached) path.resize(before);
        return reached;
    };
    if (root_) visit(*root_);
    return path;
}

void BehaviourTreeRunner::Stop() {
    if (root_) root_->Abort();
}

void BehaviourTreeRunner::Update() {
    if (!root_) return;
    // Updates are paced from the first one, which comes on the runner's first frame with the tree.
    if (firstUpdate_) {
        firstUpdate_ = false;
        Tick();
        return;
    }
    sinceTick_ += Time::deltaTime();
    // A small allowance keeps a rate that divides the frame rate from slipping a frame on rounding.
    const float interval = updateRate_ > 0 ? 1.0f / updateRate_ : 0.0f;
    if (sinceTick_ + 1e-4f < interval) return;
    // At rate 10 with frames of 0.04 s the third frame reaches 0.12, updates and carries 0.02
    // over. After a 0.5 s frame the 0.4 left is cut to 0.1, so one more update follows on the next
    // frame and the rest is dropped.
    sinceTick_ = std::min(sinceTick_ - interval, interval);
    // The allowance can let an update through slightly early, which leaves a tiny negative
    // remainder.
    if (sinceTick_ < 0) sinceTick_ = 0;
    Tick();
}

void BehaviourTreeRunner::OnDisable() {
    // Nodes get their OnEnd now. Once enabled again the tree updates on its first frame without
    // waiting, and the nodes are not woken a second time.
    Stop();
    firstUpdate_ = true;
    sinceTick_ = 0;
}

}  // namespace eng

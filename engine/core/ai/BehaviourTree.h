// A behaviour tree as authored in a JSON file: checked when loaded, built afresh for each runner.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ai/BehaviourNode.h"
#include "engine/core/ai/DecoratorNode.h"

namespace eng {

// A tree file reads
//   {"updateRate": 10,                      ticks per second; 0 or absent: every frame
//    "variables": {"wanted": "Moving"},     text variables that parameters may bind to
//    "root": {"type": "selector", "children": [
//      {"type": "IsDead", "abort": "lowerPriority", "child": {"type": "Lie"}},
//      {"type": "InState", "name": "moving", "abort": "self",
//       "parameters": {"state": {"bind": "wanted"}}, "child": {"type": "Walk"}}]}}
// "type" is "sequence", "selector", "parallel" (with "children") or a registered decorator (with one
// "child") or action (no children); "abort" is none, self, lowerPriority or both, and lowerPriority
// needs a selector parent; a parameter is a literal text or a binding to a variable.
class BehaviourTree {
public:
    struct NodeDescription {
        std::string type;
        std::string name;
        std::string path;  // where the node sits in the file ("root.children[1].child"), for messages
        AbortType abort = AbortType::None;
        std::map<std::string, NodeParameter> parameters;
        std::vector<NodeDescription> children;  // a decorator's one child is children[0]
    };

    // Throws std::runtime_error whose message names `sourceName` and the node at fault (unknown node
    // type, missing or unexpected children, bad parameter or abort setting, unknown key). Node types
    // must be registered before the file is parsed.
    static std::shared_ptr<BehaviourTree> Parse(const std::string& text, const std::string& sourceName);
    // Teaches the asset store the kind "behaviour_tree".
    static void RegisterAssetKind();

    float updateRate() const { return updateRate_; }
    const std::map<std::string, std::string>& variables() const { return variables_; }
    const NodeDescription& root() const { return root_; }
    const std::string& sourceName() const { return sourceName_; }

    // A fresh set of nodes bound to `runner`; nullptr and one error line when a node type has been
    // unregistered since the file was parsed.
    std::unique_ptr<BehaviourNode> Instantiate(BehaviourTreeRunner& runner) const;

private:
    float updateRate_ = 0;
    std::map<std::string, std::string> variables_;
    NodeDescription root_;
    std::string sourceName_;
};

}  // namespace eng

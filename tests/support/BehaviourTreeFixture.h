// Test fixture: scripted actions and a flag decorator that log what the tree calls, and a runner to tick.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ai/BehaviourNodeRegistry.h"
#include "engine/core/ai/BehaviourTree.h"
#include "engine/core/ai/BehaviourTreeRunner.h"
#include "support/Harness.h"

namespace testing_support {

inline std::vector<std::string> treeEvents;

// Reports the text of its "result" parameter ("success", "failure", anything else runs), so a test
// steers it by binding the parameter to a variable.
struct ScriptedAction : eng::ActionNode {
    void OnWake() override { treeEvents.push_back("wake:" + Parameter("label")); }
    void OnStart() override { treeEvents.push_back("start:" + Parameter("label")); }
    void OnEnd() override { treeEvents.push_back("end:" + Parameter("label")); }
    eng::NodeStatus OnExecute() override {
        treeEvents.push_back("exec:" + Parameter("label"));
        const std::string r = Parameter("result");
        if (r == "success") return eng::NodeStatus::Success;
        if (r == "failure") return eng::NodeStatus::Failure;
        return eng::NodeStatus::Running;
    }
};

// True while its "flag" parameter reads "true".
struct FlagDecorator : eng::DecoratorNode {
    bool CanExecute() override {
        treeEvents.push_back("test:" + Parameter("label"));
        return Parameter("flag") == "true";
    }
    void OnEnd() override { treeEvents.push_back("end:" + Parameter("label")); }
};

class BehaviourTreeTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        eng::BehaviourNodeRegistry::ResetForTests();
        eng::BehaviourNodeRegistry::Register<ScriptedAction>("Act", {"label", "result"});
        eng::BehaviourNodeRegistry::Register<FlagDecorator>("Flag", {"label", "flag"});
        treeEvents.clear();
    }
    void TearDown() override {
        eng::BehaviourNodeRegistry::ResetForTests();
        EngineTest::TearDown();
    }

    // A runner on a fresh object running the tree of `json`.
    eng::BehaviourTreeRunner* Run(const std::string& json) {
        auto* go = eng::GameObject::Create("enemy");
        auto* runner = go->AddComponent<eng::BehaviourTreeRunner>();
        runner->SetTree(eng::BehaviourTree::Parse(json, "trees/test.json"));
        return runner;
    }
    // The events of the kind `prefix` ("exec:", "start:", ...), in order, without the prefix.
    static std::vector<std::string> Events(const std::string& prefix) {
        std::vector<std::string> out;
        for (auto& e : treeEvents)
            if (e.rfind(prefix, 0) == 0) out.push_back(e.substr(prefix.size()));
        return out;
    }
};

// The JSON of an action labelled `label` reporting `result` (a literal, or {"bind": ...} when it starts
// with '{').
inline std::string Act(const std::string& label, const std::string& result) {
    const std::string value = result.front() == '{' ? result : "\"" + result + "\"";
    return R"({"type":"Act","parameters":{"label":")" + label + R"(","result":)" + value + "}}";
}
inline std::string Flag(const std::string& label, const std::string& flagVar, const std::string& abort,
                        const std::string& child) {
    return R"({"type":"Flag","abort":")" + abort + R"(","parameters":{"label":")" + label +
           R"(","flag":{"bind":")" + flagVar + R"("}},"child":)" + child + "}";
}

}  // namespace testing_support

// Tree files: what a malformed file is told apart by, and loading a tree through the asset store.
#include <gmock/gmock.h>

#include "support/AssetFolder.h"
#include "support/BehaviourTreeFixture.h"

using namespace eng;
using testing::AllOf;
using testing::HasSubstr;
using namespace testing_support;

namespace {

// Parses tree files and checks what comes out, for bad input and for good. A table of malformed
// documents goes through one parameterised test, which expects a std::runtime_error whose text
// names the file, the node and the problem. A well-formed tree is then run to show that parameters
// and bindings reach its nodes. The last fixture registers a node type and the tree asset kind,
// writes a catalog with a good and a bad tree, and its tests load those by address and step a
// frame before looking at the outcome.
struct MalformedCase {
    const char* name;
    std::string json;
    std::string node;     // the node the message must name ("" when the fault is in the file's top level)
    std::string problem;  // what the message must say
};

// Test names carry the case name, not a dump of its bytes.
void PrintTo(const MalformedCase& c, std::ostream* os) { *os << c.name; }

class MalformedTreeTest : public BehaviourTreeTest, public testing::WithParamInterface<MalformedCase> {};

TEST_P(MalformedTreeTest, LoadFailsNamingTheFileAndTheNode) {
    const MalformedCase& c = GetParam();
    // Caught by hand because the test needs the text of the exception, not just its type. Any
    // other exception type escapes this handler and fails the test.
    try {
        BehaviourTree::Parse(c.json, "trees/bad.json");
        FAIL() << "parsed";
    } catch (const std::runtime_error& e) {
        // HasSubstr("") matches every string, so a case with an empty node checks only the file
        // and the problem.
        EXPECT_THAT(e.what(), AllOf(HasSubstr("trees/bad.json"), HasSubstr(c.node), HasSubstr(c.problem)));
    }
}

// A valid action to fill the places that are not under test, so that a case's own fault is the
// only one the parser can report.
const std::string kOk = R"({"type":"Act","parameters":{"label":"A","result":"success"}})";

// A node is named by its path from the root, with zero-based child indexes, and then its type: the
// second child of the root with type Jump is "root.children[1] (Jump)". The abort "both" is
// refused under a sequence because it includes the lower-priority half, which needs a selector
// parent. The case names become part of the test names, so they must be unique and hold no spaces
// or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Files, MalformedTreeTest,
    testing::Values(
        MalformedCase{"UnknownType",
                      R"({"root":{"type":"selector","children":[)" + kOk + R"(,{"type":"Jump"}]}})",
                      "node root.children[1] (Jump)", "unknown node type \"Jump\""},
        MalformedCase{"CompositeWithoutChildren", R"({"root":{"type":"sequence"}})", "node root (sequence)",
                      "missing children"},
        MalformedCase{"CompositeWithEmptyChildren", R"({"root":{"type":"parallel","children":[]}})",
                      "node root (parallel)", "missing children"},
        MalformedCase{
            "DecoratorWithoutChild",
            R"({"root":{"type":"selector","children":[{"type":"Flag","parameters":{"label":"D","flag":"true"}}]}})",
            "node root.children[0] (Flag)", "missing child"},
        MalformedCase{
            "ActionWithChildren",
            R"({"root":{"type":"Act","parameters":{"label":"A","result":"x"},"child":)" + kOk + "}}",
            "node root (Act)", "an action has no children"},
        MalformedCase{"NumberParameter", R"({"root":{"type":"Act","parameters":{"label":"A","result":1}}})",
                      "node root (Act)", "bad parameter \"result\""},
        MalformedCase{"BindingToNoVariable",
                      R"({"root":{"type":"Act","parameters":{"label":"A","result":{"bind":"nope"}}}})",
                      "node root (Act)", "no variable \"nope\""},
        MalformedCase{"UnknownParameter",
                      R"({"root":{"type":"Act","parameters":{"label":"A","result":"x","speed":"2"}}})",
                      "node root (Act)", "bad parameter \"speed\""},
        MalformedCase{"MissingParameter", R"({"root":{"type":"Act","parameters":{"label":"A"}}})",
                      "node root (Act)", "missing parameter \"result\""},
        MalformedCase{
            "BadAbort",
            R"({"root":{"type":"Flag","abort":"sometimes","parameters":{"label":"D","flag":"x"},"child":)" +
                kOk + "}}",
            "node root (Flag)", "bad abort \"sometimes\""},
        MalformedCase{
            "LowerPriorityOutsideASelector",
            R"({"root":{"type":"sequence","children":[{"type":"Flag","abort":"both","parameters":{"label":"D","flag":"x"},"child":)" +
                kOk + "}]}}",
            "node root.children[0] (Flag)", "needs a selector parent"},
        MalformedCase{"AbortOnAnAction",
                      R"({"root":{"type":"Act","abort":"self","parameters":{"label":"A","result":"x"}}})",
                      "node root (Act)", "only a decorator takes \"abort\""},
        MalformedCase{"MisspeltKey", R"({"root":{"type":"selector","chlidren":[]}})", "node root (selector)",
                      "unknown key \"chlidren\""},
        MalformedCase{"NoRoot", R"({"updateRate":10})", "", "missing \"root\""},
        MalformedCase{"NegativeRate", R"({"updateRate":-1,"root":)" + kOk + "}", "", "\"updateRate\""},
        MalformedCase{"NotJson", R"({"root":)", "", "not valid JSON"}),
    [](const testing::TestParamInfo<MalformedCase>& c) { return c.param.name; });

TEST_F(BehaviourTreeTest, ParametersReachTheNodesAndBindingsFollowTheRunnersVariables) {
    auto* runner = Run(R"({"variables":{"r":"running"},"root":)" + Act("Lit", R"({"bind":"r"})") + "}");
    runner->Tick();
    ActionNode* node = runner->RunningAction();
    // Stops here on null, since the lines below dereference the node.
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->Parameter("label"), "Lit");
    EXPECT_EQ(node->Parameter("result"), "running");
    // A parameter the node was not given reads as an empty string, not as an error.
    EXPECT_EQ(node->Parameter("missing"), "");
    runner->SetVariable("r", "failure");
    // The binding is looked up at each read: the same node gives "running" before the variable
    // changes and "failure" after it, with no update in between.
    EXPECT_EQ(node->Parameter("result"), "failure");
    EXPECT_EQ(runner->Tick(), NodeStatus::Failure);
    // Compares addresses: the node must belong to the very object that carries the runner.
    EXPECT_EQ(&node->gameObject(), &runner->gameObject());
}

// Loading through the store needs the assets folder fixture and the node types both.
class BehaviourTreeAssetTest : public AssetFolderTest {
protected:
    void SetUp() override {
        AssetFolderTest::SetUp();
        // The registry is static and outlives a single test, so types left by another fixture are
        // cleared before this one registers its own.
        BehaviourNodeRegistry::ResetForTests();
        // The list holds the parameter names the type takes. Only "Act" is registered here, so a
        // tree in these tests cannot use the Flag decorator.
        BehaviourNodeRegistry::Register<ScriptedAction>("Act", {"label", "result"});
        // Needed before the loads below: the catalog entries have the kind "behaviour_tree", and
        // an entry whose kind has no parser fails to load.
        BehaviourTree::RegisterAssetKind();
        WriteCatalog(R"({"entries":{
            "AI/Good": {"kind": "behaviour_tree", "file": "ai/good.json"},
            "AI/Bad": {"kind": "behaviour_tree", "file": "ai/bad.json"}}})");
        WriteFile("ai/good.json",
                  R"({"updateRate": 5, "root": {"type":"sequence","children":[)" + kOk + "]}}");
        // Valid JSON with a valid layout; the one fault is the type "Walk", which is not
        // registered above.
        WriteFile("ai/bad.json", R"({"root": {"type":"selector","children":[{"type":"Walk"}]}})");
    }
    // Undoes SetUp in reverse order, so the node types go before the folder fixture is torn down.
    void TearDown() override {
        BehaviourNodeRegistry::ResetForTests();
        AssetFolderTest::TearDown();
    }
};

TEST_F(BehaviourTreeAssetTest, TreeLoadsByAddressAndRunsOnARunner) {
    auto load = AssetStore::Load<BehaviourTree>("AI/Good");
    StepFrames(1);
    ASSERT_TRUE(load.IsCompleted());
    auto tree = load.Result();
    EXPECT_EQ(tree->updateRate(), 5.0f);
    auto* runner = GameObject::Create("enemy")->AddComponent<BehaviourTreeRunner>();
    runner->SetTree(tree);
    // SetTree hands the file's update rate on to the runner.
    EXPECT_EQ(runner->updateRate(), 5.0f);
    // Tick is called directly, so the rate of 5 does not delay it. The only child succeeds at once
    // and the sequence finishes in this single update.
    EXPECT_EQ(runner->Tick(), NodeStatus::Success);
}

TEST_F(BehaviourTreeAssetTest, MalformedTreeFailsTheLoadNamingFileAndNode) {
    auto load = AssetStore::Load<BehaviourTree>("AI/Bad");
    StepFrames(1);
    ASSERT_TRUE(load.IsCompleted());
    // The file is named with the assets folder in front, although the catalog entry says only
    // "ai/bad.json".
    EXPECT_THAT(FailureOf(load),
                AllOf(HasSubstr("assets/ai/bad.json"), HasSubstr("node root.children[0] (Walk)"),
                      HasSubstr("unknown node type")));
    EXPECT_FALSE(AssetStore::IsHeld("AI/Bad"));
}

}  // namespace

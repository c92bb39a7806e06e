// Reading and checking tree files, and building a runner's nodes from the checked description.
#include "engine/core/ai/BehaviourTree.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>

#include "engine/core/ai/BehaviourNodeRegistry.h"
#include "engine/core/ai/ParallelNode.h"
#include "engine/core/ai/SelectorNode.h"
#include "engine/core/ai/SequenceNode.h"
#include "engine/core/assets/AssetStore.h"
#include "engine/core/base/JsonReader.h"
#include "engine/core/base/Log.h"

namespace eng {
namespace {

using Json = nlohmann::ordered_json;

// Walks the JSON recursively and returns a checked description. The first fault throws out of the
// whole walk, so no half-read tree reaches a caller. It keeps references only, so the source name
// and the variables must outlive it.
class Reader {
public:
    Reader(const std::string& source, const std::map<std::string, std::string>& variables)
        : source_(source), variables_(variables) {}

    [[noreturn]] void Fail(const std::string& path, const std::string& type, const std::string& what) const {
        // With source "a.json", path "root.children[1]" and type "Walk" the message starts
        // "a.json: node root.children[1] (Walk): ". The type is left out while it has not been
        // read yet.
        std::string node = "node " + path;
        if (!type.empty()) node += " (" + type + ")";
        throw std::runtime_error(source_ + ": " + node + ": " + what);
    }

    BehaviourTree::NodeDescription Node(const Json& j, const std::string& path,
                                        const std::string& parentType) const {
        BehaviourTree::NodeDescription desc;
        desc.path = path;
        if (!j.is_object()) Fail(path, "", "a node must be an object");
        if (!j.contains("type") || !j["type"].is_string()) Fail(path, "", "missing \"type\"");
        desc.type = j["type"].get<std::string>();
        for (auto& [key, value] : j.items()) {
            // Both "children" and "child" pass here whatever the node is; the one that does not
            // fit its kind is refused further down, with a message that says why.
            static const std::set<std::string> known{"type",       "name",     "abort",
                                                     "parameters", "children", "child"};
            if (!known.count(key)) Fail(path, desc.type, "unknown key \"" + key + "\"");
            (void)value;
        }
        if (j.contains("name")) {
            if (!j["name"].is_string()) Fail(path, desc.type, "\"name\" must be text");
            desc.name = j["name"].get<std::string>();
        }

        // From here on a null entry means a composite, since any other type without an entry has
        // already failed.
        const bool composite = BehaviourNodeRegistry::IsComposite(desc.type);
        const BehaviourNodeRegistry::Entry* entry =
            composite ? nullptr : BehaviourNodeRegistry::Find(desc.type);
        if (!composite && !entry) Fail(path, desc.type, "unknown node type \"" + desc.type + "\"");
        const bool decorator = entry && entry->kind == BehaviourNodeRegistry::Kind::Decorator;

        if (j.contains("abort")) {
            if (!decorator) Fail(path, desc.type, "only a decorator takes \"abort\"");
            desc.abort = Abort(j["abort"], path, desc.type);
            // Only the direct parent counts: a decorator inside another decorator is refused even
            // when a selector stands above both, and so is the root, whose parent type is empty.
            if (desc.abort == AbortType::LowerPriority || desc.abort == AbortType::Both)
                if (parentType != "selector")
                    Fail(path, desc.type, "a lower-priority abort needs a selector parent");
        }
        // Composites go through this too; with no entry they declare nothing, so any parameter
        // given to one is refused.
        Parameters(j, desc, entry);

        if (composite) {
            if (j.contains("child")) Fail(path, desc.type, "a composite takes \"children\", not \"child\"");
            if (!j.contains("children") || !j["children"].is_array() || j["children"].empty())
                Fail(path, desc.type, "missing children");
            const Json& children = j["children"];
            // File order is kept. The path grows on the way down: the second child of the root is
            // "root.children[1]", and a decorator's child there is "root.children[1].child".
            for (size_t i = 0; i < children.size(); ++i)
                desc.children.push_back(
                    Node(children[i], path + ".children[" + std::to_string(i) + "]", desc.type));
        } else if (decorator) {
            if (j.contains("children")) Fail(path, desc.type, "a decorator takes one \"child\"");
            if (!j.contains("child")) Fail(path, desc.type, "missing child");
            desc.children.push_back(Node(j["child"], path + ".child", desc.type));
        } else if (j.contains("children") || j.contains("child")) {
            Fail(path, desc.type, "an action has no children");
        }
        return desc;
    }

private:
    AbortType Abort(const Json& value, const std::string& path, const std::string& type) const {
        // A value that is not text, such as 3 or null, simply compares unequal to each name and
        // ends in the failure below, which prints it as JSON.
        if (value == "none") return AbortType::None;
        if (value == "self") return AbortType::Self;
        if (value == "lowerPriority") return AbortType::LowerPriority;
        if (value == "both") return AbortType::Both;
        Fail(path, type, "bad abort " + value.dump() + " (none, self, lowerPriority or both)");
    }

    void Parameters(const Json& j, BehaviourTree::NodeDescription& desc,
                    const BehaviourNodeRegistry::Entry* entry) const {
        // A named local rather than a temporary, because the reference below must stay valid to
        // the end of the function.
        const std::vector<std::string> none;
        const std::vector<std::string>& declared = entry ? entry->parameters : none;
        if (j.contains("parameters")) {
            const Json& params = j["parameters"];
            if (!params.is_object()) Fail(desc.path, desc.type, "\"parameters\" must be an object");
            for (auto& [key, value] : params.items()) {
                // This loop refuses what the type does not declare and the last one demands what
                // it does, so a description that passes holds exactly the declared names.
                if (std::find(declared.begin(), declared.end(), key) == declared.end())
                    Fail(desc.path, desc.type,
                         "bad parameter \"" + key + "\": the node takes no such parameter");
                NodeParameter p;
                if (value.is_string()) {
                    p.value = value.get<std::string>();
                } else if (value.is_object() && value.size() == 1 && value.contains("bind") &&
                           value["bind"].is_string()) {
                    // {"bind": "wanted"} is stored as the text "wanted" with bound set. The
                    // variable's value is not copied here: it is looked up in the runner each time
                    // the node asks. The size check above refuses an object with further keys.
                    p.value = value["bind"].get<std::string>();
                    p.bound = true;
                    if (!variables_.count(p.value))
                        Fail(desc.path, desc.type,
                             "bad parameter \"" + key + "\": no variable \"" + p.value + "\" to bind to");
                } else {
                    Fail(desc.path, desc.type,
                         "bad parameter \"" + key + "\": expected text or {\"bind\": variable}, got " +
                             value.dump());
                }
                desc.parameters[key] = p;
            }
        }
        // Being written is what counts: a parameter given as empty text satisfies this, and no
        // default is filled in for one left out.
        for (const auto& name : declared)
            if (!desc.parameters.count(name))
                Fail(desc.path, desc.type, "missing parameter \"" + name + "\"");
    }

    const std::string& source_;
    const std::map<std::string, std::string>& variables_;
};

}  // namespace

std::shared_ptr<BehaviourTree> BehaviourTree::Parse(const std::string& text, const std::string& sourceName) {
    Json doc;
    try {
        // The parser's own error type is turned into a runtime_error that names the source, so bad
        // JSON and a bad tree reach the caller as the same type.
        doc = JsonReader::Parse(text);
    } catch (const JsonReader::Error& e) {
        throw std::runtime_error(sourceName + ": not valid JSON: " + e.what());
    }
    if (!doc.is_object()) throw std::runtime_error(sourceName + ": a tree file holds one object");
    auto tree = std::make_shared<BehaviourTree>();
    tree->sourceName_ = sourceName;
    // Refusing unknown keys catches a misspelt "updateRate", which would otherwise leave the rate
    // at 0 and update the tree every frame.
    for (auto& [key, value] : doc.items()) {
        (void)value;
        if (key != "updateRate" && key != "variables" && key != "root")
            throw std::runtime_error(sourceName + ": unknown key \"" + key + "\"");
    }
    if (doc.contains("updateRate")) {
        const Json& rate = doc["updateRate"];
        if (!JsonReader::Float(rate, tree->updateRate_) || tree->updateRate_ < 0)
            throw std::runtime_error(sourceName +
                                     ": \"updateRate\" must be a number of ticks per second, 0 or more");
    }
    // Must be read before the root, because bindings are checked against this map as nodes are
    // met. The order of the keys in the file does not matter.
    if (doc.contains("variables")) {
        const Json& vars = doc["variables"];
        if (!vars.is_object()) throw std::runtime_error(sourceName + ": \"variables\" must be an object");
        for (auto& [key, value] : vars.items()) {
            if (!value.is_string())
                throw std::runtime_error(sourceName + ": variable \"" + key + "\" must be text");
            tree->variables_[key] = value.get<std::string>();
        }
    }
    if (!doc.contains("root")) throw std::runtime_error(sourceName + ": missing \"root\"");
    // The reader lives only for this statement, while the name and map it refers to outlive it.
    // The empty last argument says that the root has no parent.
    tree->root_ = Reader(sourceName, tree->variables_).Node(doc["root"], "root", "");
    return tree;
}

void BehaviourTree::RegisterAssetKind() {
    AssetStore::RegisterKind<BehaviourTree>("behaviour_tree",
                                            [](const std::string& bytes, const AssetStore::AssetInfo& info) {
                                                // The file name becomes the source name, so it heads
                                                // each parse error and later each build error of
                                                // this tree.
                                                return Parse(bytes, "assets/" + info.file);
                                            });
}

namespace {
// Makes a node, binds it, then builds its children depth first. A failure is logged once, where it
// happens; the callers above only pass nullptr on, and the nodes built so far are freed with their
// owners.
std::unique_ptr<BehaviourNode> Build(const BehaviourTree::NodeDescription& desc, BehaviourTreeRunner& runner,
                                     const std::string& source) {
    std::unique_ptr<BehaviourNode> node;
    if (desc.type == "sequence") {
        node = std::make_unique<SequenceNode>();
    } else if (desc.type == "selector") {
        node = std::make_unique<SelectorNode>();
    } else if (desc.type == "parallel") {
        node = std::make_unique<ParallelNode>();
    } else if (const auto* entry = BehaviourNodeRegistry::Find(desc.type)) {
        node = entry->make();
    }
    // Returns nullptr, so that a failing branch can log and leave Build in one statement.
    auto fail = [&](const std::string& what) {
        Log::Error("BehaviourTree " + source + ": node " + desc.path + " (" + desc.type + "): " + what);
        return nullptr;
    };
    if (!node) return fail("the node type is not registered");
    // The name and parameters are passed by value, so the description stays whole for the next
    // runner built from it.
    node->Bind(&runner, desc.type, desc.name, desc.parameters);
    // The branch follows what the factory really made, not the registered kind, so a mismatch
    // shows in the child count: an action's description has no children where a decorator needs
    // one, and a decorator's has one where an action takes none.
    if (auto* composite = dynamic_cast<CompositeNode*>(node.get())) {
        for (const auto& childDesc : desc.children) {
            auto child = Build(childDesc, runner, source);
            if (!child) return nullptr;
            composite->AddChild(std::move(child));
        }
    } else if (auto* decorator = dynamic_cast<DecoratorNode*>(node.get())) {
        decorator->SetAbortType(desc.abort);
        if (desc.children.size() != 1) return fail("the factory made a decorator for an action");
        auto child = Build(desc.children[0], runner, source);
        if (!child) return nullptr;
        decorator->SetChild(std::move(child));
    } else if (!desc.children.empty()) {
        return fail("the factory made an action for a decorator");
    }
    return node;
}
}  // namespace

// The tree is left unchanged, so many runners can share one. The nodes keep a pointer to the
// runner, which must therefore outlive them.
std::unique_ptr<BehaviourNode> BehaviourTree::Instantiate(BehaviourTreeRunner& runner) const {
    return Build(root_, runner, sourceName_);
}

}  // namespace eng

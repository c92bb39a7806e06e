// The node types tree files may name: the game registers its actions and decorators here by name.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/ai/ActionNode.h"
#include "engine/core/ai/DecoratorNode.h"

namespace eng {

class BehaviourNodeRegistry {
public:
    enum class Kind { Action, Decorator };
    using Factory = std::function<std::unique_ptr<BehaviourNode>()>;
    struct Entry {
        Kind kind;
        Factory make;
        // The text parameters a node of this type must be given in the file (and the only ones allowed).
        std::vector<std::string> parameters;
    };

    // Registers T (an ActionNode or a DecoratorNode) under `type`; registering a type again replaces it.
    // The composite names "sequence", "selector" and "parallel" are the tree's own and are refused.
    template <class T>
    static void Register(const std::string& type, std::vector<std::string> parameters = {}) {
        static_assert(std::is_base_of_v<ActionNode, T> || std::is_base_of_v<DecoratorNode, T>,
                      "a registered node is an action or a decorator");
        const Kind kind = std::is_base_of_v<ActionNode, T> ? Kind::Action : Kind::Decorator;
        Add(type, Entry{kind, [] { return std::make_unique<T>(); }, std::move(parameters)});
    }
    // The same with a factory of the caller's (the node made must be of the kind given).
    static void Add(const std::string& type, Entry entry);

    // The entry for `type`, or nullptr when nothing is registered under it.
    static const Entry* Find(const std::string& type);
    static bool IsComposite(const std::string& type);

    // Forgets every registration (between tests).
    static void ResetForTests();
};

}  // namespace eng

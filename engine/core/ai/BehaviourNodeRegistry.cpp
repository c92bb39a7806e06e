// Node types by name, filled by the game before its trees are loaded.
#include "engine/core/ai/BehaviourNodeRegistry.h"

#include <map>

#include "engine/core/base/Log.h"

namespace eng {
namespace {
// Built on the first call, so a registration made while other files' statics are still being
// initialised finds the map ready.
std::map<std::string, BehaviourNodeRegistry::Entry>& Entries() {
    static std::map<std::string, BehaviourNodeRegistry::Entry> entries;
    return entries;
}
}  // namespace

void BehaviourNodeRegistry::Add(const std::string& type, Entry entry) {
    // A composite name is matched before this registry is asked, so an entry under one would never
    // be used, and calling an empty factory would throw. A refused entry is logged and an earlier
    // registration stays.
    if (IsComposite(type) || type.empty() || !entry.make) {
        Log::Error("BehaviourNodeRegistry: cannot register node type \"" + type + "\"");
        return;
    }
    Entries()[type] = std::move(entry);
}

const BehaviourNodeRegistry::Entry* BehaviourNodeRegistry::Find(const std::string& type) {
    auto it = Entries().find(type);
    return it == Entries().end() ? nullptr : &it->second;
}

bool BehaviourNodeRegistry::IsComposite(const std::string& type) {
    return type == "sequence" || type == "selector" || type == "parallel";
}

void BehaviourNodeRegistry::ResetForTests() { Entries().clear(); }

}  // namespace eng

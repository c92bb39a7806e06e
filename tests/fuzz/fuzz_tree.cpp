// Fuzz target: behaviour-tree files, with the game's enemy nodes registered.
#include <exception>

#include "FuzzSupport.h"
#include "chara/EnemyManager.h"
#include "engine/core/ai/BehaviourTree.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::Init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = fuzz_support::Text(data, size);
    static const bool registered = (Skirmora::EnemyManager::RegisterContent(), true);
    (void)registered;
    try {
        eng::BehaviourTree::Parse(text, "ai/Fuzz.json");
    } catch (const std::exception&) {
        // A refused file is the reader doing its job; only crashes and undefined behaviour are findings.
    }
    return 0;
}

// Fuzz target: behaviour-tree files, with the game's enemy nodes registered.
#include "FuzzSupport.h"
#include "chara/EnemyManager.h"
#include "engine/core/ai/BehaviourTree.h"

// Feeds each input as text to the behaviour-tree parser, with refusals by exception allowed.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::Init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = fuzz_support::Text(data, size);
    // The static's initialiser runs on the first input only, so the nodes are registered once per
    // process.
    static const bool registered = (Skirmora::EnemyManager::RegisterContent(), true);
    (void)registered;
    fuzz_support::AllowingRefusal([&] { eng::BehaviourTree::Parse(text, "ai/Fuzz.json"); });
    return 0;
}

// Fuzz target: enemy files.
#include "FuzzSupport.h"
#include "chara/EnemyTemplate.h"

// Turns each input into text and runs the enemy parser on it; a thrown std::exception just ends
// that input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::Init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = fuzz_support::Text(data, size);
    fuzz_support::AllowingRefusal([&] { Skirmora::EnemyTemplate::Parse(text, "enemy/Fuzz.json"); });
    return 0;
}

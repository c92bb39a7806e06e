// Fuzz target: bullet files.
#include <exception>

#include "FuzzSupport.h"
#include "chara/BulletTemplates.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::Init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = fuzz_support::Text(data, size);
    try {
        Skirmora::BulletTemplates::Parse(text, {"Bullet/Fuzz", "bullet", "bullet/Fuzz.json"});
    } catch (const std::exception&) {
        // A refused file is the reader doing its job; only crashes and undefined behaviour are findings.
    }
    return 0;
}

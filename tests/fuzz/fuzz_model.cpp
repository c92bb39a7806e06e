// Fuzz target: character model files.
#include <exception>

#include "FuzzSupport.h"
#include "chara/ModelTemplates.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::Init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = fuzz_support::Text(data, size);
    try {
        Skirmora::ModelTemplates::Parse(text, {"Chara/Fuzz", "model", "chara/Fuzz.json"});
    } catch (const std::exception&) {
        // A refused file is the reader doing its job; only crashes and undefined behaviour are findings.
    }
    return 0;
}

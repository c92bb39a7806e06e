// Fuzz target: animation controller files (a refused file is a null result and an error).
#include "FuzzSupport.h"
#include "engine/core/anim/AnimatorController.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::Init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = fuzz_support::Text(data, size);
    std::string error;
    eng::AnimatorController::Parse(text, "anim/Fuzz.json", error);
    return 0;
}

// Fuzz target: character model files.
#include "FuzzSupport.h"
#include "chara/ModelTemplates.h"

// Passes each input as text to the model parser under fixed made-up names; a std::exception from
// it is swallowed and fuzzing goes on.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::Init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = fuzz_support::Text(data, size);
    fuzz_support::AllowingRefusal([&] {
        Skirmora::ModelTemplates::Parse(text, {"Chara/Fuzz", "model", "chara/Fuzz.json"});
    });
    return 0;
}

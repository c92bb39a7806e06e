// Fuzz target: field files, as the asset store hands them to their reader.
#include "FuzzSupport.h"
#include "arena/FieldTemplates.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::Init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = fuzz_support::Text(data, size);
    fuzz_support::AllowingRefusal([&] {
        Skirmora::FieldTemplates::Parse(text, {"Field/Fuzz", "field", "fields/Fuzz.json"});
    });
    return 0;
}

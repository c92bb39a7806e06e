// Fuzz target: the asset catalog (it reports problems as lines and never throws).
#include <vector>

#include "FuzzSupport.h"
#include "engine/core/assets/AssetCatalog.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::Init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = fuzz_support::Text(data, size);
    std::vector<std::string> problems;
    eng::AssetCatalog::Parse(text, "catalog.json", problems);
    return 0;
}

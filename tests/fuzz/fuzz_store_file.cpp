// Fuzz target: the store file as read from a data folder (a private temporary folder, read-only).
#include <cstdlib>
#include <fstream>

#include "FuzzSupport.h"
#include "engine/core/storage/PreferencesStore.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::Init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = fuzz_support::Text(data, size);
    static const std::string dir = [] {
        char name[] = "/tmp/skirmora-fuzz-store-XXXXXX";
        const char* made = mkdtemp(name);
        if (!made) std::abort();
        return std::string(made);
    }();
    std::ofstream(dir + "/" + eng::PreferencesStore::FILE_NAME, std::ios::binary | std::ios::trunc) << text;
    eng::PreferencesStore store;
    store.OpenReadOnly(dir);
    return 0;
}

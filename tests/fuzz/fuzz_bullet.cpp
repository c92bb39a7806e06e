// Fuzz target: bullet files.
#include "FuzzSupport.h"
#include "chara/BulletTemplates.h"

// Quiets the log once at start, then hands each input as text to the bullet parser, which may
// refuse it by throwing.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::Init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = fuzz_support::Text(data, size);
    fuzz_support::AllowingRefusal([&] {
        Skirmora::BulletTemplates::Parse(text, {"Bullet/Fuzz", "bullet", "bullet/Fuzz.json"});
    });
    return 0;
}

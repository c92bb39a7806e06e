// Fuzz target: script files, line by line (a refused line is an error naming it, never an exception).
#include "FuzzSupport.h"
#include "app/ScriptPlayer.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::Init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = fuzz_support::Text(data, size);
    app::ScriptPlayer player;
    std::string error;
    player.LoadText(text, "fuzz.jsonl", error);
    return 0;
}

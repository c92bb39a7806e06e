// What every fuzz target shares: a quiet log, the shipped assets as the asset folder, bytes as text.
#pragma once
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

#include "engine/core/base/AssetPaths.h"
#include "engine/core/base/Log.h"

namespace fuzz_support {

// Readers that look up other assets (a model's animation controller) find the shipped ones.
inline void Init() {
    eng::Log::SetQuiet(true);
    eng::AssetPaths::SetRoot(SKIRMORA_SOURCE_DIR "/assets");
}

// The input as text. The error lines the last input left are dropped first: kept, they would grow without
// end and make every input look like a leak to the fuzzer's leak check.
inline std::string Text(const uint8_t* data, size_t size) {
    eng::Log::Clear();
    return std::string(reinterpret_cast<const char*>(data), size);
}

// Runs a reader that refuses bad input by throwing: a refused file is the reader doing its job; only
// crashes and undefined behaviour are findings.
template <class Read>
void AllowingRefusal(Read&& read) {
    try {
        read();
    } catch (const std::exception&) {
    }
}

}  // namespace fuzz_support

// The installed decoder factory.
#include "engine/core/video/MovieDecoder.h"

namespace eng {
namespace {
// Holds one process-wide factory, built on first use; while it is empty, Create returns nullptr
// and callers must cope with that.
MovieDecoder::Factory& Installed() {
    static MovieDecoder::Factory factory;
    return factory;
}
}  // namespace

void MovieDecoder::SetFactory(Factory factory) { Installed() = std::move(factory); }

std::unique_ptr<MovieDecoder> MovieDecoder::Create() {
    const Factory& factory = Installed();
    return factory ? factory() : nullptr;
}

}  // namespace eng

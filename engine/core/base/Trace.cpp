// Trace lines carry game seconds rounded to milliseconds so runs compare byte for byte.
#include "engine/core/base/Trace.h"

#include <cmath>

#include "engine/core/base/Time.h"

namespace eng {
namespace {
Trace::Sink gSink;
}

bool Trace::Enabled() { return static_cast<bool>(gSink); }

void Trace::SetSink(Sink sink) { gSink = std::move(sink); }

void Trace::Emit(const std::string& event, Json fields) {
    if (!gSink) return;
    Json line = Json::object();
    line["t"] = std::round(static_cast<double>(Time::time()) * 1000.0) / 1000.0;
    line["frame"] = Time::frameCount();
    line["event"] = event;
    if (fields.is_object()) {
        for (auto& [k, v] : fields.items()) line[k] = v;
    }
    gSink(line.dump());
}

}  // namespace eng

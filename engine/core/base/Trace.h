// The run's event trace: one JSON object per line per event, each stamped with game time and frame.
#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace eng {

using Json = nlohmann::ordered_json;

class Trace {
public:
    // Adds {"t":…, "frame":…, "event": name, …fields} to the trace when one is open; cheap when none is.
    static void Emit(const std::string& event, Json fields = Json::object());
    static bool Enabled();

    // The sink receives each finished line (without newline). Tests and the runner set it.
    using Sink = std::function<void(const std::string& line)>;
    static void SetSink(Sink sink);
};

}  // namespace eng

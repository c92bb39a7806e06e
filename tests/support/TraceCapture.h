// Collects the trace events the game emits in this process, parsed, while the capture lives.
#pragma once
#include <string>
#include <vector>

#include "engine/core/base/Trace.h"

namespace testing_support {

class TraceCapture {
public:
    // Every event, or only those named `event`.
    explicit TraceCapture(std::string event = {}) : only_(std::move(event)) {
        eng::Trace::SetSink([this](const std::string& line) {
            eng::Json parsed = eng::Json::parse(line);
            if (only_.empty() || parsed["event"] == only_) events_.push_back(std::move(parsed));
        });
    }
    ~TraceCapture() { eng::Trace::SetSink(nullptr); }
    TraceCapture(const TraceCapture&) = delete;
    TraceCapture& operator=(const TraceCapture&) = delete;

    std::vector<eng::Json>& events() { return events_; }
    // The captured events named `event`, in order.
    std::vector<eng::Json> Named(const std::string& event) const {
        std::vector<eng::Json> out;
        for (const auto& e : events_)
            if (e["event"] == event) out.push_back(e);
        return out;
    }

private:
    std::string only_;
    std::vector<eng::Json> events_;
};

}  // namespace testing_support

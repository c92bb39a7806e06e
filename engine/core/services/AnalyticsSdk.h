// The analytics SDK layer, served locally: a readiness check that completes on a worker thread, and
// named events with at most one string parameter appended as JSON lines to analytics.jsonl in the data
// folder, which rotates to analytics.jsonl.1 at a size limit.
#pragma once
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/base/Trace.h"
#include "engine/core/rx/Subscription.h"

namespace eng {

enum class DependencyStatus { Available, UnavailableDisabled, UnavailableOther };

class AnalyticsSdk {
public:
    static constexpr const char* FILE_NAME = "analytics.jsonl";
    static constexpr const char* ROTATED_NAME = "analytics.jsonl.1";
    // The file moves aside before a line would take it past this many bytes.
    static constexpr std::size_t ROTATE_BYTES = 256 * 1024;

    // `folder` holds the file; `enabled` false (the --no-analytics switch) makes the check "unavailable".
    AnalyticsSdk(std::string folder, bool enabled, std::size_t rotateBytes = ROTATE_BYTES);
    ~AnalyticsSdk();

    // Checks on a worker thread that events can be recorded, then runs `continuation` there with the
    // result. The main thread joins the worker at the end of the frame the check started in, so what the
    // continuation did is in place, the same way in every run, before the next frame begins.
    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation);
    // Joins a running check (the end-of-frame hook does this; tests may call it).
    void WaitForCheck();

    // Appends one event; callable from any thread. Traced as "analytics" on the main thread.
    void LogEvent(const std::string& name);
    void LogEvent(const std::string& name, const std::string& parameter, const std::string& value);

private:
    void Append(const Json& line);
    void FlushTrace();

    std::string folder_;
    bool enabled_;
    std::size_t rotateBytes_;
    std::mutex mutex_;                // the file and the trace lines written off the main thread
    std::vector<Json> pendingTrace_;  // events logged on the worker, traced when it is joined
    std::thread check_;
    Subscription join_;
};

}  // namespace eng

// The unobserved-failure handler of forgotten tasks.
#include "engine/core/async/Task.h"

#include <filesystem>

#include "engine/core/base/Log.h"

namespace eng {
namespace {
// Turns a task failure that nobody awaited into a message for the installed handler, or into an
// error-log line when there is none. Task.h marks the error as observed before each call, so one
// failure is reported once.
UnobservedHandler gHandler;
int gFailures = 0;
}  // namespace

void SetUnobservedTaskHandler(UnobservedHandler handler) { gHandler = std::move(handler); }

int UnobservedTaskFailureCount() { return gFailures; }

namespace detail {
void ReportUnobserved(std::exception_ptr error, const std::source_location& where) {
    std::string message;
    try {
        // Rethrowing gives access to the exception's type; a cancellation returns here, before the
        // failure is counted.
        std::rethrow_exception(error);
    } catch (const OperationCanceledException&) {
        return;
    } catch (const std::exception& e) {
        message = e.what();
    } catch (...) {
        message = "unknown exception";
    }
    ++gFailures;
    if (gHandler) {
        gHandler(message, where);
        return;
    }
    const std::string file = std::filesystem::path(where.file_name()).filename().string();
    Log::Error("unobserved task failure: " + message + " (task started at " + file + ":" +
               std::to_string(where.line()) + ")");
}
}  // namespace detail

}  // namespace eng

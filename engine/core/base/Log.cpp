// The engine's error log; single-threaded except that a worker may report, so lines are locked.
#include "engine/core/base/Log.h"

#include <cstdio>
#include <mutex>

namespace eng {
namespace {
std::mutex gMutex;
std::vector<std::string> gLines;
// A long session that keeps failing the same way must not grow without end: the first lines are the telling
// ones.
constexpr size_t MAX_KEPT_LINES = 1000;
Log::Listener gListener;
bool gQuiet = false;

void Write(const char* level, const std::string& line) {
    Log::Listener listener;
    {
        std::lock_guard lock(gMutex);
        if (std::string(level) == "error" && gLines.size() < MAX_KEPT_LINES) gLines.push_back(line);
        listener = gListener;
        if (!gQuiet) std::fprintf(stderr, "skirmora: %s: %s\n", level, line.c_str());
    }
    if (listener) listener(level, line);
}
}  // namespace

void Log::Error(const std::string& line) { Write("error", line); }
void Log::Warning(const std::string& line) { Write("warning", line); }

const std::vector<std::string>& Log::ErrorLines() { return gLines; }

void Log::Clear() {
    std::lock_guard lock(gMutex);
    gLines.clear();
}

void Log::SetQuiet(bool quiet) {
    std::lock_guard lock(gMutex);
    gQuiet = quiet;
}

void Log::SetListener(Listener listener) {
    std::lock_guard lock(gMutex);
    gListener = std::move(listener);
}

}  // namespace eng

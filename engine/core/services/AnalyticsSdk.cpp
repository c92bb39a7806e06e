// Local analytics recording: the readiness check, the JSON-lines file and its rotation.
#include "engine/core/services/AnalyticsSdk.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/core/base/Log.h"
#include "engine/core/loop/Loop.h"

namespace eng {
namespace {
// Set on the check's thread: what is logged there is traced later, by the main thread.
thread_local bool tOnCheckThread = false;
}  // namespace

AnalyticsSdk::AnalyticsSdk(std::string folder, bool enabled, std::size_t rotateBytes)
    : folder_(std::move(folder)), enabled_(enabled), rotateBytes_(rotateBytes) {}

AnalyticsSdk::~AnalyticsSdk() {
    join_.Dispose();
    if (check_.joinable()) check_.join();
}

void AnalyticsSdk::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation) {
    WaitForCheck();
    check_ = std::thread([this, continuation = std::move(continuation)] {
        tOnCheckThread = true;
        DependencyStatus status = DependencyStatus::Available;
        if (!enabled_) {
            status = DependencyStatus::UnavailableDisabled;
        } else {
            // The events must have somewhere to go: a data folder that cannot take the file is "not
            // available".
            std::error_code ec;
            std::filesystem::create_directories(folder_, ec);
            std::ofstream probe(std::filesystem::path(folder_) / FILE_NAME, std::ios::app);
            if (folder_.empty() || !probe) status = DependencyStatus::UnavailableOther;
        }
        if (continuation) continuation(status);
    });
    join_ = Loop::AddCallback(FramePhase::EndOfFrame, [this] { WaitForCheck(); });
}

void AnalyticsSdk::WaitForCheck() {
    if (check_.joinable()) check_.join();
    join_.Dispose();
    FlushTrace();
}

void AnalyticsSdk::LogEvent(const std::string& name) { Append(Json{{"event", name}}); }

void AnalyticsSdk::LogEvent(const std::string& name, const std::string& parameter, const std::string& value) {
    Append(Json{{"event", name}, {"parameter", parameter}, {"value", value}});
}

void AnalyticsSdk::Append(const Json& line) {
    const std::string text = line.dump() + "\n";
    std::lock_guard lock(mutex_);
    const std::filesystem::path file = std::filesystem::path(folder_) / FILE_NAME;
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (!ec && size + text.size() > rotateBytes_) {
        std::filesystem::rename(file, std::filesystem::path(folder_) / ROTATED_NAME, ec);
        if (ec) std::filesystem::remove(file, ec);  // keep the bound even when the old copy cannot move
    }
    if (std::FILE* f = std::fopen(file.c_str(), "a")) {
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    // The trace line's own "event" key names the trace event, so the analytics event goes under "name".
    Json traced{{"name", line["event"]}};
    for (const auto& [key, value] : line.items())
        if (key != "event") traced[key] = value;
    // The trace is the main thread's: lines from the worker wait for the join.
    if (tOnCheckThread)
        pendingTrace_.push_back(std::move(traced));
    else
        Trace::Emit("analytics", std::move(traced));
}

void AnalyticsSdk::FlushTrace() {
    std::vector<Json> lines;
    {
        std::lock_guard lock(mutex_);
        lines.swap(pendingTrace_);
    }
    for (auto& l : lines) Trace::Emit("analytics", std::move(l));
}

}  // namespace eng

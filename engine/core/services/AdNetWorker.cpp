// The worker thread and its batch hand-off.
#include "engine/core/services/AdNetWorker.h"

#include <exception>
#include <string>

#include "engine/core/base/Log.h"

namespace eng {

// Runs batches of callbacks on one dedicated thread while the caller blocks. RunBatch and Run pass
// jobs, failures and the busy flag to each other under one mutex; clearing the flag releases the
// caller. The thread is the last member, so everything Run touches exists before it starts.
AdNetWorker::AdNetWorker() : thread_([this] { Run(); }) {}

AdNetWorker::~AdNetWorker() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

// Must not be called from a job: the worker would wait for itself.
void AdNetWorker::RunBatch(std::vector<std::function<void()>> jobs) {
    if (jobs.empty()) return;
    std::vector<std::string> failures;
    {
        std::unique_lock lock(mutex_);
        jobs_ = std::move(jobs);
        busy_ = true;
        wake_.notify_one();
        // Waiting releases the mutex, which lets the worker take the batch.
        done_.wait(lock, [this] { return !busy_; });
        failures.swap(failures_);
    }
    for (const auto& f : failures) Log::Error("an ad callback failed: " + f);
}

void AdNetWorker::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || busy_; });
        if (busy_) {
            auto jobs = std::move(jobs_);
            jobs_.clear();
            // The jobs run unlocked: they may call back into the network, which takes its own lock.
            lock.unlock();
            std::vector<std::string> failures;
            for (auto& job : jobs) {
                // An exception leaving the thread function would end the process.
                try {
                    job();
                } catch (const std::exception& e) {
                    failures.push_back(e.what());
                } catch (...) {
                    failures.push_back("unknown exception");
                }
            }
            lock.lock();
            failures_ = std::move(failures);
            busy_ = false;
            done_.notify_one();
        }
        // Checked after the batch, so one already handed over still finishes.
        if (stop_) return;
    }
}

}  // namespace eng

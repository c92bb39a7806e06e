// The first ad network's own thread, on which it delivers every callback as a real SDK does. The main
// thread hands it one batch at a time and waits for the batch to finish, so whatever the callbacks post
// back to the main thread is queued before the next frame, in the batch's order, however the threads run.
#pragma once
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace eng {

class AdNetWorker {
public:
    AdNetWorker();
    ~AdNetWorker();
    AdNetWorker(const AdNetWorker&) = delete;
    AdNetWorker& operator=(const AdNetWorker&) = delete;

    // Runs the jobs on the worker thread, in order; returns when the last one has finished. A job that
    // throws is logged (on the calling thread) and the rest still run.
    void RunBatch(std::vector<std::function<void()>> jobs);
    bool IsWorkerThread() const { return std::this_thread::get_id() == thread_.get_id(); }

private:
    void Run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::vector<std::function<void()>> jobs_;
    std::vector<std::string> failures_;
    bool busy_ = false;
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace eng

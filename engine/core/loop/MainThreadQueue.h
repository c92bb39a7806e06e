// Callbacks posted from worker threads, run on the main thread at step 2 of the next frame.
#pragma once
#include <functional>

namespace eng {

class MainThreadQueue {
public:
    static void Post(std::function<void()> fn);
    static void Drain();
    // The thread that first drained the queue (the loop's thread) is the main thread.
    static bool IsMainThread();
    static void MarkMainThread();
};

}  // namespace eng

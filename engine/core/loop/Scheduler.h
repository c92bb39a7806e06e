// Suspended tasks waiting for a frame, a time, a condition, the end of the frame or a physics step.
// Waits added while a pass runs are looked at from the next pass on.
#pragma once
#include <coroutine>

#include "engine/core/async/Await.h"

namespace eng {

class Scheduler {
public:
    static void Add(const WaitRequest& request, std::coroutine_handle<> h, bool* cancelledFlag);
    // Step 4 of the frame: frame, time and condition waits.
    static void RunUpdate();
    // Step 3, inside each physics step.
    static void RunFixedStep();
    // Step 7.
    static void RunEndOfFrame();
    static size_t PendingCount();
    // Ends every wait as cancelled, so the waiting tasks unwind and free themselves (end of the run,
    // between tests); waits the unwinding starts are ended too.
    static void CancelAll();
    static void Clear() { CancelAll(); }
};

}  // namespace eng

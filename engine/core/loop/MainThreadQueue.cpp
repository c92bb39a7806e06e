// A locked list swapped out once per frame, so posting never waits on the game.
#include "engine/core/loop/MainThreadQueue.h"

#include <mutex>
#include <thread>
#include <vector>

namespace eng {
namespace {
std::mutex gMutex;
std::vector<std::function<void()>> gQueue;
std::thread::id gMain = std::this_thread::get_id();
}  // namespace

void MainThreadQueue::Post(std::function<void()> fn) {
    std::lock_guard lock(gMutex);
    gQueue.push_back(std::move(fn));
}

void MainThreadQueue::Drain() {
    std::vector<std::function<void()>> run;
    {
        std::lock_guard lock(gMutex);
        run.swap(gQueue);
    }
    for (auto& fn : run) fn();
}

bool MainThreadQueue::IsMainThread() { return std::this_thread::get_id() == gMain; }
void MainThreadQueue::MarkMainThread() { gMain = std::this_thread::get_id(); }

}  // namespace eng
